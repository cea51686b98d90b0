#include "platform/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/UniqueName.h"
#include "platform/posix/Errno.h"
#include "platform/posix/SysCalls.h"
#include "platform/posix/FileOpen.h"

namespace tw {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

bool IsDot(const char *name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISCHR(mode)) return EntryKind::CharDevice;
  return EntryKind::Other;
}

}  // namespace

Status Directory::Adopt(int fd) {
  struct stat st;
  if (sys::Sys().fstat(fd, &st) != 0) {
    const Status status = StatusFromErrno(errno);
    sys::Sys().close(fd);
    return status;
  }
  fd_.Reset(fd);
  id_ = posix::IdOf(st);
  struct statx stx;
  mountId_ = sys::Sys().statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) == 0 &&
                     (stx.stx_mask & STATX_MNT_ID) != 0
                 ? stx.stx_mnt_id
                 : 0;
  return Status::Ok();
}

Status Directory::Open(const std::string &path, Directory &dir) {
  dir.Close();
  const int fd = sys::Sys().open(path.c_str(), kDirFlags, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return dir.Adopt(fd);
}

Status Directory::OpenSubfolder(const std::string &name, Directory &sub) const {
  sub.Close();
  const int fd = sys::Sys().openat(fd_.Get(), name.c_str(), kDirFlags | O_NOFOLLOW, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return sub.Adopt(fd);
}

Status Directory::Duplicate(Directory &copy) const {
  copy.Close();
  const int fd = sys::Sys().openat(fd_.Get(), ".", kDirFlags, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return copy.Adopt(fd);
}

Status Directory::ListStartingWith(std::string_view prefix, std::vector<DirEntry> &entries) const {
  entries.clear();
  if (!fd_.IsOpen()) return {kErrInvalidHandle, EBADF, nullptr};
  // Read from the start, whatever an earlier listing left behind.
  const int fd = sys::Sys().openat(fd_.Get(), ".", kDirFlags, 0);
  if (fd < 0) return StatusFromErrno(errno);

  Status status;
  alignas(struct dirent64) char buffer[32 * 1024];
  for (;;) {
    const ssize_t got = sys::Sys().getdents(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) status = StatusFromErrno(errno);
    if (got <= 0) break;
    for (ssize_t offset = 0; offset < got;) {
      const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + offset);
      offset += d->d_reclen;
      if (IsDot(d->d_name) || std::string_view(d->d_name).substr(0, prefix.size()) != prefix) {
        continue;
      }
      bool isFolder = d->d_type == DT_DIR;
      if (d->d_type == DT_UNKNOWN) {
        struct stat st;
        isFolder = sys::Sys().fstatat(fd_.Get(), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISDIR(st.st_mode);
      }
      entries.push_back(DirEntry{d->d_name, isFolder});
    }
  }
  sys::Sys().close(fd);
  return status;
}

Status Directory::Inspect(const std::string &name, EntryInfo &info, bool followLink) const {
  info = EntryInfo();
  struct stat st;
  if (sys::Sys().fstatat(fd_.Get(), name.c_str(), &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Status::Ok() : StatusFromErrno(errno);
  }
  info.kind = KindOf(st.st_mode);
  info.permissions = static_cast<unsigned>(st.st_mode & 07777);
  info.state = posix::StateOf(st);
  return Status::Ok();
}

Status Directory::OpenForReading(const std::string &name, File &file) const {
  file = File();
  int fd = -1;
  struct stat st;
  const Status status = posix::OpenForReadingAt(fd_.Get(), name, fd, st);
  if (!status.ok()) return status;
  file.Adopt(fd, FileKind::Disk, posix::StateOf(st));
  return Status::Ok();
}

Status Directory::CreateUniqueFile(const std::string &prefix, unsigned permissions, File &file,
                                   std::string &name) const {
  const sys::SysCalls &sys = sys::Sys();
  file = File();
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  const mode_t mode = static_cast<mode_t>(permissions & 07777);
  std::random_device random;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = UniqueName(prefix, random);
    fd = sys.openat(fd_.Get(), name.c_str(), flags, mode);
    if (fd < 0 && errno != EEXIST) return StatusFromErrno(errno, ErrnoContext::Creating);
  }
  if (fd < 0) return StatusFromErrno(EEXIST, ErrnoContext::Creating);

  struct stat st;
  Status status = sys.fstat(fd, &st) == 0 ? posix::Lock(fd, F_WRLCK) : StatusFromErrno(errno);
  if (!status.ok()) {
    sys.unlinkat(fd_.Get(), name.c_str(), 0);
    return posix::CloseQuietly(fd, status);
  }
  file.Adopt(fd, FileKind::Disk, posix::StateOf(st));
  return Status::Ok();
}

Status Directory::OpenDevice(const std::string &name, File &file) const {
  const sys::SysCalls &sys = sys::Sys();
  file = File();
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = sys.openat(fd_.Get(), name.c_str(), flags, 0);
  if (fd < 0) return StatusFromErrno(errno, ErrnoContext::Creating);
  struct stat st;
  if (sys.fstat(fd, &st) != 0) return posix::CloseQuietly(fd, StatusFromErrno(errno));
  if (!S_ISCHR(st.st_mode)) return posix::CloseQuietly(fd, {kErrAccessDenied, 0, posix::kNotRegularText});
  // A device gets its blocking writes back.
  if (sys.setflags(fd, flags & ~O_NONBLOCK) != 0) {
    return posix::CloseQuietly(fd, StatusFromErrno(errno));
  }
  file.Adopt(fd, FileKind::Char, posix::StateOf(st));
  return Status::Ok();
}

Status Directory::CheckNotLocked(const std::string &name) const {
  const sys::SysCalls &sys = sys::Sys();
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = sys.openat(fd_.Get(), name.c_str(), flags, 0);
  if (fd < 0) return Status::Ok();
  struct stat st;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool locked = sys.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      sys.getlock(fd, &lock) == 0 && lock.l_type != F_UNLCK;
  sys.close(fd);
  if (locked) return {kErrSharingViolation, 0, posix::kLockedText};
  return Status::Ok();
}

void Directory::ClearReadOnly(const std::string &name) const {
  struct stat st;
  if (sys::Sys().fstatat(fd_.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR) != 0) return;
  // Never follows a link: one swapped in since the test fails with ENOTSUP,
  // which counts as nothing to change.
  sys::Sys().fchmodat(fd_.Get(), name.c_str(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}

Status Directory::Rename(const std::string &from, const std::string &to) const {
  if (sys::Sys().renameat(fd_.Get(), from.c_str(), fd_.Get(), to.c_str()) == 0) return Status::Ok();
  return StatusFromErrno(errno, ErrnoContext::Creating);
}

Status Directory::Sync() const { return posix::SyncDescriptor(sys::Sys().fsync, fd_.Get()); }

Status Directory::DeleteFile(const std::string &name) const {
  if (sys::Sys().unlinkat(fd_.Get(), name.c_str(), 0) == 0) return Status::Ok();
  return StatusFromErrno(errno);
}

}  // namespace tw
