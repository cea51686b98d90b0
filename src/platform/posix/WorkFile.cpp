#include "platform/WorkFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/Descriptor.h"
#include "platform/UniqueName.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileOpen.h"
#include "platform/posix/SysCalls.h"

namespace tw {
namespace {

constexpr const char *kNotTheWorkFileText = "The file at the result's name is not the one written";
// The name a named work file is created under, before it is locked: the
// work name and this, which no clean-up takes for a leftover.
constexpr const char *kUnlockedMark = "~";

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry `name` of the folder, not followed, is the open file fd.
bool NameLeadsTo(int dirfd, const std::string &name, int fd) {
  struct stat atName;
  struct stat opened;
  return sys::Sys().fstatat(dirfd, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
         sys::Sys().fstat(fd, &opened) == 0 && SameFile(atName, opened);
}

// O_TMPFILE is refused with EOPNOTSUPP by a file system without unnamed
// files, and taken for O_DIRECTORY (EISDIR) by a kernel that predates it.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

Status CreateUnnamed(int dirfd, unsigned permissions, Descriptor &fd) {
  fd.Reset(sys::Sys().openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                             static_cast<mode_t>(permissions & 0777)));
  if (!fd.IsOpen()) return StatusFromErrno(errno, ErrnoContext::Creating);
  return Status::Ok();
}

// A named work file: created as `<work name>~`, locked, then renamed to the
// work name, which nothing else holds (62^6 names; one found taken is
// tried again).
Status CreateNamed(int dirfd, const std::string &prefix, unsigned permissions, Descriptor &fd,
                   std::string &name) {
  const sys::SysCalls &sys = sys::Sys();
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  std::random_device random;
  std::string unlocked;
  fd.Reset();
  for (int attempt = 0; attempt < 100 && !fd.IsOpen(); ++attempt) {
    name = UniqueName(prefix, random);
    unlocked = name + kUnlockedMark;
    struct stat st;
    if (sys.fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    fd.Reset(sys.openat(dirfd, unlocked.c_str(), flags, static_cast<mode_t>(permissions & 0777)));
    if (!fd.IsOpen() && errno != EEXIST) return StatusFromErrno(errno, ErrnoContext::Creating);
  }
  if (!fd.IsOpen()) return StatusFromErrno(EEXIST, ErrnoContext::Creating);
  Status status = posix::Lock(fd.Get(), F_WRLCK);
  if (status.ok() && sys.renameat(dirfd, unlocked.c_str(), dirfd, name.c_str()) != 0) {
    status = StatusFromErrno(errno, ErrnoContext::Creating);
  }
  if (!status.ok()) {
    sys.unlinkat(dirfd, unlocked.c_str(), 0);
    name.clear();
    fd.Reset();
  }
  return status;
}

// Gives the unnamed file fd a name of its own: prefix and six letters.
Status NameUnnamed(int dirfd, int fd, const std::string &prefix, std::string &name) {
  const sys::SysCalls &sys = sys::Sys();
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = UniqueName(prefix, random);
    int linked = sys.linkat(AT_FDCWD, procPath.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc: by the descriptor itself, which older kernels allow
    // only with CAP_DAC_READ_SEARCH.
    if (linked != 0 && errno == ENOENT) linked = sys.linkat(fd, "", dirfd, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) return Status::Ok();
    if (errno != EEXIST) {
      const int err = errno;
      name.clear();
      return StatusFromErrno(err, ErrnoContext::Creating);
    }
  }
  name.clear();
  return StatusFromErrno(EEXIST, ErrnoContext::Creating);
}

// Opens the entry `name` for a look at it as a leftover: a regular file of
// the user running, opened without following a link or waiting.
bool OpenLeftover(int dirfd, const std::string &name, Descriptor &fd) {
  const sys::SysCalls &sys = sys::Sys();
  struct stat st;
  if (sys.fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid()) {
    return false;
  }
  fd.Reset(sys.openat(dirfd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!fd.IsOpen()) return false;
  struct stat opened;
  if (sys.fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(st, opened)) {
    fd.Reset();
    return false;
  }
  return true;
}

// The byte of the folder that stands for a result in the runs' locks.
off_t LockOffsetOf(const std::string &resultName) { return static_cast<off_t>(NameHash(resultName) >> 2); }

}  // namespace

Status WorkFile::Create(const Directory &folder, const std::string &prefix, unsigned permissions,
                        File &file, std::string &name) {
  file = File();
  name.clear();
  const int dirfd = folder.fd_.Get();
  Descriptor fd;
  Status status = CreateUnnamed(dirfd, permissions, fd);
  if (!status.ok() && NoUnnamedFiles(status.systemError)) {
    status = CreateNamed(dirfd, prefix, permissions, fd, name);
  } else if (status.ok()) {
    // Locked so that, once it has a name, no other run takes it for a
    // leftover.
    status = posix::Lock(fd.Get(), F_WRLCK);
  }
  if (!status.ok()) return status;
  file.Adopt(fd.Release(), FileKind::Disk, FileState());
  return Status::Ok();
}

Status WorkFile::Keep(const Directory &folder, File &file, const std::string &prefix,
                      std::string &name, const std::string &resultName, bool &renamed) {
  renamed = false;
  const int dirfd = folder.fd_.Get();
  const int fd = file.fd_.Get();
  if (name.empty()) {
    const Status named = NameUnnamed(dirfd, fd, prefix, name);
    if (!named.ok()) return named;
  }
  if (sys::Sys().renameat(dirfd, name.c_str(), dirfd, resultName.c_str()) != 0) {
    return StatusFromErrno(errno, ErrnoContext::Creating);
  }
  name.clear();
  renamed = true;
  if (!NameLeadsTo(dirfd, resultName, fd)) return {kErrSharingViolation, 0, kNotTheWorkFileText};
  return Status::Ok();
}

void WorkFile::Discard(const Directory &folder, File &file, std::string &name) noexcept {
  if (file.IsOpen()) {
    // Emptied first, through the descriptor, so that a work file that
    // cannot be removed (a folder marked append-only) stays behind empty;
    // removed while still locked, and only while its name leads to it.
    file.Truncate();
    if (!name.empty() && NameLeadsTo(folder.fd_.Get(), name, file.fd_.Get())) {
      sys::Sys().unlinkat(folder.fd_.Get(), name.c_str(), 0);
    }
  }
  name.clear();
  file.Close();
}

Status WorkFile::CheckLeftover(const Directory &folder, const std::string &prefix,
                               const std::string &name, bool &isLeftover) {
  isLeftover = false;
  Descriptor fd;
  if (!IsUniqueName(name, prefix) || !OpenLeftover(folder.fd_.Get(), name, fd)) return Status::Ok();
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool got = sys::Sys().getlock(fd.Get(), &lock) == 0;
  if (got && lock.l_type != F_UNLCK) return {kErrSharingViolation, 0, posix::kLockedText};
  isLeftover = got;
  return Status::Ok();
}

Status WorkFile::RemoveLeftover(const Directory &folder, const std::string &prefix,
                                const std::string &name) {
  const int dirfd = folder.fd_.Get();
  Descriptor fd;
  if (!IsUniqueName(name, prefix) || !OpenLeftover(dirfd, name, fd)) return Status::Ok();
  Status status = posix::Lock(fd.Get(), F_WRLCK);
  if (status.ok() && NameLeadsTo(dirfd, name, fd.Get()) && sys::Sys().unlinkat(dirfd, name.c_str(), 0) != 0) {
    status = StatusFromErrno(errno);
  }
  return status;
}

Status WorkFile::Lock(const Directory &folder, const std::string &resultName) {
  // A read lock on one byte of the folder (a folder opens for reading
  // only), then a look for any other run's lock on it: two runs that take
  // theirs at the same moment are both refused, never both let through.
  const int dirfd = folder.fd_.Get();
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = LockOffsetOf(resultName);
  lock.l_len = 1;
  // A file system that cannot lock a folder (some network ones) runs
  // without: the other protections hold there too.
  if (sys::Sys().setlock(dirfd, &lock) != 0) return Status::Ok();
  struct flock other = lock;
  other.l_type = F_WRLCK;
  if (sys::Sys().getlock(dirfd, &other) == 0 && other.l_type == F_UNLCK) return Status::Ok();
  Unlock(folder, resultName);
  return {kErrSharingViolation, 0, posix::kLockedText};
}

void WorkFile::Unlock(const Directory &folder, const std::string &resultName) noexcept {
  if (!folder.IsOpen()) return;
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = LockOffsetOf(resultName);
  lock.l_len = 1;
  sys::Sys().setlock(folder.fd_.Get(), &lock);
}

void WorkFile::KeepOwner(const Directory &folder, File &file, const std::string &resultName) noexcept {
  const sys::SysCalls &sys = sys::Sys();
  struct stat result;
  struct stat work;
  if (sys.fstatat(folder.fd_.Get(), resultName.c_str(), &result, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(result.st_mode) || sys.fstat(file.fd_.Get(), &work) != 0) {
    return;
  }
  if (result.st_uid == work.st_uid && result.st_gid == work.st_gid) return;
  if (sys.fchown(file.fd_.Get(), result.st_uid, result.st_gid) == 0) return;
  // Not root: the group alone, where the user belongs to it.
  if (result.st_gid != work.st_gid) sys.fchown(file.fd_.Get(), static_cast<uid_t>(-1), result.st_gid);
}

bool WorkFile::IsWrittenThrough(const Directory &folder, const std::string &name) {
  struct stat st;
  return sys::Sys().fstatat(folder.fd_.Get(), name.c_str(), &st, 0) == 0 && S_ISCHR(st.st_mode) &&
         major(st.st_rdev) == 1 && minor(st.st_rdev) == 3;
}

}  // namespace tw
