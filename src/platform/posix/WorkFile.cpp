#include "platform/WorkFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/Descriptor.h"
#include "platform/UniqueName.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileOpen.h"
#include "platform/posix/SysCalls.h"

namespace tw {
namespace {

// The name a named work file is created under, before it is locked: the
// work name and this, which no clean-up takes for a leftover.
constexpr const char *kUnlockedMark = "~";

Status AllNamesTaken() { return StatusFromErrno(EEXIST, ErrnoContext::Creating); }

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
// work name, which nothing else holds.
Status CreateNamed(int dirfd, const std::string &prefix, unsigned permissions, Descriptor &fd,
                   std::string &name) {
  const sys::SysCalls &sys = sys::Sys();
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  std::string unlocked;
  Status status = TryUniqueNames(prefix, AllNamesTaken(), [&](const std::string &candidate) -> std::optional<Status> {
    struct stat st;
    if (sys.fstatat(dirfd, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return std::nullopt;
    unlocked = candidate + kUnlockedMark;
    fd.Reset(sys.openat(dirfd, unlocked.c_str(), flags, static_cast<mode_t>(permissions & 0777)));
    if (fd.IsOpen()) {
      name = candidate;
      return Status::Ok();
    }
    if (errno == EEXIST) return std::nullopt;
    return StatusFromErrno(errno, ErrnoContext::Creating);
  });
  if (!status.ok()) return status;
  status = posix::Lock(fd.Get(), F_WRLCK);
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
  return TryUniqueNames(prefix, AllNamesTaken(), [&](const std::string &candidate) -> std::optional<Status> {
    int linked = sys.linkat(AT_FDCWD, procPath.c_str(), dirfd, candidate.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc: by the descriptor itself, which older kernels allow
    // only with CAP_DAC_READ_SEARCH.
    if (linked != 0 && errno == ENOENT) linked = sys.linkat(fd, "", dirfd, candidate.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      name = candidate;
      return Status::Ok();
    }
    if (errno == EEXIST) return std::nullopt;
    return StatusFromErrno(errno, ErrnoContext::Creating);
  });
}

// Opens the entry `name` for a look at it as a leftover: a regular file of
// the user running, opened without following a link or waiting.
bool OpenLeftover(int dirfd, const std::string &name, Descriptor &fd, FileState &state) {
  const sys::SysCalls &sys = sys::Sys();
  struct stat st;
  if (sys.fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid()) {
    return false;
  }
  fd.Reset(sys.openat(dirfd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  struct stat opened;
  if (!fd.IsOpen() || sys.fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      posix::IdOf(st) != posix::IdOf(opened)) {
    fd.Reset();
    return false;
  }
  state = posix::StateOf(opened);
  return true;
}

}  // namespace

Status WorkFile::OpenNew(unsigned permissions) {
  const int dirfd = folder_->fd_.Get();
  Descriptor fd;
  Status status = CreateUnnamed(dirfd, permissions, fd);
  if (!status.ok() && NoUnnamedFiles(status.systemError)) {
    status = CreateNamed(dirfd, prefix_, permissions, fd, name_);
  } else if (status.ok()) {
    // Locked so that, once it has a name, no other run takes it for a
    // leftover.
    status = posix::Lock(fd.Get(), F_WRLCK);
  }
  if (!status.ok()) return status;
  file_.Adopt(fd.Release(), FileKind::Disk, FileState());
  return Status::Ok();
}

Status WorkFile::RenameOverResult(bool replace, bool &taken) {
  taken = false;
  const sys::SysCalls &sys = sys::Sys();
  const int dirfd = folder_->fd_.Get();
  if (name_.empty()) {
    const Status named = NameUnnamed(dirfd, file_.fd_.Get(), prefix_, name_);
    if (!named.ok()) return named;
  }
  if (!replace) {
    if (sys.renameat2(dirfd, name_.c_str(), dirfd, resultName_.c_str(), RENAME_NOREPLACE) == 0) return Status::Ok();
    if (errno == EEXIST) {
      taken = true;
      return Status::Ok();
    }
    // A file system that cannot rename without replacing renames as others.
    if (errno != EINVAL && errno != ENOSYS) return StatusFromErrno(errno, ErrnoContext::Creating);
  }
  if (sys.renameat(dirfd, name_.c_str(), dirfd, resultName_.c_str()) != 0) {
    return StatusFromErrno(errno, ErrnoContext::Creating);
  }
  return Status::Ok();
}

Status WorkFile::AfterRename() {
  const Status closed = file_.Close();
  if (!closed.ok()) return closed;
  return folder_->Sync();
}

void WorkFile::Remove() noexcept {
  // Emptied first, through the descriptor, so that a work file that cannot
  // be removed (a folder marked append-only) stays behind empty; removed
  // while still locked, and only while its name leads to it.
  file_.Truncate();
  FileState state;
  if (!name_.empty() && file_.CurrentState(state).ok() && NameLeadsTo(*folder_, name_, state)) {
    sys::Sys().unlinkat(folder_->fd_.Get(), name_.c_str(), 0);
  }
}

void WorkFile::KeepOwnerOfResult() noexcept {
  const sys::SysCalls &sys = sys::Sys();
  struct stat result;
  struct stat work;
  const int fd = file_.fd_.Get();
  if (sys.fstatat(folder_->fd_.Get(), resultName_.c_str(), &result, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(result.st_mode) || sys.fstat(fd, &work) != 0) {
    return;
  }
  if (result.st_uid == work.st_uid && result.st_gid == work.st_gid) return;
  if (sys.fchown(fd, result.st_uid, result.st_gid) == 0) return;
  // Not root: the group alone, where the user belongs to it.
  if (result.st_gid != work.st_gid) sys.fchown(fd, static_cast<uid_t>(-1), result.st_gid);
}

Status WorkFile::CheckLeftover(const Directory &folder, const std::string &prefix, const std::string &name,
                               bool &isLeftover) {
  isLeftover = false;
  Descriptor fd;
  FileState state;
  if (!IsUniqueName(name, prefix) || !OpenLeftover(folder.fd_.Get(), name, fd, state)) return Status::Ok();
  const std::optional<bool> held = posix::OtherHoldsLock(fd.Get(), F_WRLCK);
  if (held.value_or(false)) return {kErrSharingViolation, 0, posix::kLockedText};
  isLeftover = held.has_value();
  return Status::Ok();
}

Status WorkFile::RemoveLeftover(const Directory &folder, const std::string &prefix, const std::string &name) {
  const int dirfd = folder.fd_.Get();
  Descriptor fd;
  FileState state;
  if (!IsUniqueName(name, prefix) || !OpenLeftover(dirfd, name, fd, state)) return Status::Ok();
  Status status = posix::Lock(fd.Get(), F_WRLCK);
  if (status.ok() && NameLeadsTo(folder, name, state) &&
      sys::Sys().unlinkat(dirfd, name.c_str(), 0) != 0) {
    status = StatusFromErrno(errno);
  }
  return status;
}

}  // namespace tw
