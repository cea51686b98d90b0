/*
 * Holds the table of real system calls and the pointer to the table in force. Sys() reads through
 * that pointer, and ScopedSysCalls puts another table in force for its lifetime, while
 * RealSysCalls always gives the real one. Each entry is a lambda with no capture, so it converts
 * to the plain function pointer that its field expects.
 */
#include "platform/posix/SysCalls.h"

#include <dirent.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tw::sys {
namespace {

// Aggregate initialization is positional: each lambda fills the field at the same place in
// SysCalls, so a new field needs its lambda at the same position here.
const SysCalls kReal = {
    [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int dirfd, const char *path, int flags, mode_t mode) {
      // mode matters only when flags create a file (O_CREAT or O_TMPFILE); callers pass 0
      // otherwise.
      return ::openat(dirfd, path, flags, mode);
    },
    [](int fd, void *buffer, size_t count) { return ::read(fd, buffer, count); },
    [](int fd, const void *buffer, size_t count) { return ::write(fd, buffer, count); },
    [](int fd) { return ::close(fd); },
    [](int fd, struct stat *st) { return ::fstat(fd, st); },
    [](int dirfd, const char *path, struct stat *st, int flags) {
      return ::fstatat(dirfd, path, st, flags);
    },
    [](int fd, off_t length) { return ::ftruncate(fd, length); },
    [](int fd, const struct flock *lock) { return ::fcntl(fd, F_OFD_SETLK, lock); },
    [](int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); },
    [](int dirfd, const char *path, int flags) { return ::unlinkat(dirfd, path, flags); },
    [](int dirfd, const char *path, mode_t mode, int flags) {
      return ::fchmodat(dirfd, path, mode, flags);
    },
    [](int fd, void *buffer, size_t count) {
      return static_cast<ssize_t>(::getdents64(fd, buffer, count));
    },
    [](int fd, struct flock *lock) { return ::fcntl(fd, F_OFD_GETLK, lock); },
    [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
      return ::renameat(olddirfd, oldpath, newdirfd, newpath);
    },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::fdatasync(fd); },
    [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
    [](int dirfd, const char *path, int flags, unsigned mask, struct statx *stx) {
      return ::statx(dirfd, path, flags, mask, stx);
    },
    [](int dirfd, const char *path, int mode, int flags) {
      return ::faccessat(dirfd, path, mode, flags);
    },
    [](int fd, off_t offset, off_t count, unsigned flags) {
      // Starts write-back of the range without waiting for it.
      return ::sync_file_range(fd, offset, count, flags);
    },
    [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags) {
      return ::linkat(olddirfd, oldpath, newdirfd, newpath, flags);
    },
    [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
    [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
      // RENAME_NOREPLACE fails with EEXIST when the target exists; file systems without support
      // refuse it with EINVAL.
      return ::renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    },
    [](int dirfd, const char *path, struct file_handle *handle, int *mountId, int flags) {
      return ::name_to_handle_at(dirfd, path, handle, mountId, flags);
    },
};

// Starts at the real table; ScopedSysCalls points it elsewhere.
const SysCalls *current = &kReal;

}  // namespace

const SysCalls &Sys() { return *current; }
// Gives the real table even while a test table is in force.
const SysCalls &RealSysCalls() { return kReal; }

ScopedSysCalls::ScopedSysCalls(const SysCalls &calls) : SeamScope(current, calls) {}

}  // namespace tw::sys
