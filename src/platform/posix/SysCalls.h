// The seam between the platform layer and the system.
//
// Every file-system call the layer makes goes through the table that Sys()
// returns. Tests swap one entry (ScopedSysCalls) to make, say, the third
// write fail with ENOSPC, where the real system cannot be brought to fail
// that way. Nothing outside src/platform/ calls the system directly.
//
// Not through the table, since no test needs them to fail: the calls that
// set the process up at start (signal dispositions in Signals.cpp,
// StandardStreams.cpp and Termination.cpp, whose handler also removes the
// work file with a plain unlinkat, as a signal handler must), those that
// hold the ending signals back during the clean-up (SignalHold.cpp), getcwd for an
// absolute path (Path.cpp) and isatty (Terminal.cpp).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "platform/SeamScope.h"

namespace tw::sys {

struct SysCalls {
  int (*open)(const char *path, int flags, mode_t mode);
  int (*openat)(int dirfd, const char *path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void *buffer, size_t count);
  ssize_t (*write)(int fd, const void *buffer, size_t count);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat *st);
  int (*fstatat)(int dirfd, const char *path, struct stat *st, int flags);
  int (*ftruncate)(int fd, off_t length);
  int (*setlock)(int fd, const struct flock *lock);  // F_OFD_SETLK
  int (*setflags)(int fd, int flags);               // F_SETFL
  int (*unlinkat)(int dirfd, const char *path, int flags);
  int (*fchmodat)(int dirfd, const char *path, mode_t mode, int flags);
  ssize_t (*getdents)(int fd, void *buffer, size_t count);
  int (*getlock)(int fd, struct flock *lock);  // F_OFD_GETLK
  int (*renameat)(int olddirfd, const char *oldpath, int newdirfd, const char *newpath);
  int (*fsync)(int fd);
  int (*fdatasync)(int fd);
  int (*fchmod)(int fd, mode_t mode);
  int (*statx)(int dirfd, const char *path, int flags, unsigned mask, struct statx *stx);
  int (*faccessat)(int dirfd, const char *path, int mode, int flags);
  int (*syncrange)(int fd, off_t offset, off_t count, unsigned flags);  // sync_file_range
  int (*linkat)(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  // renameat2: RENAME_NOREPLACE, where the file system can.
  int (*renameat2)(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags);
  // name_to_handle_at, for the mount id where statx gives none (Linux before 5.8).
  int (*nametohandle)(int dirfd, const char *path, struct file_handle *handle, int *mountId, int flags);
};

// The table in force.
const SysCalls &Sys();

// The table of the real system calls.
const SysCalls &RealSysCalls();

// Puts a table in force for its own lifetime (tests only; not thread-safe).
class ScopedSysCalls : public SeamScope<SysCalls> {
 public:
  explicit ScopedSysCalls(const SysCalls &calls);
};

}  // namespace tw::sys
