/*
 * The POSIX side of File, plus helpers it shares with Directory: a file's identity and state from
 * stat, open-file-description locks, syncing, and opening a file for reading relative to a folder.
 * Every system call goes through sys::Sys(), so a test table can make any of them fail. Reads,
 * writes and syncs retry EINTR, and failures map to codes through StatusFromErrno.
 * OpenForReadingAt hands back a descriptor only for a regular file, with the read lock held or
 * only tested, and HoldReadLock later turns a tested lock into a held one.
 */
#include "platform/File.h"

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/posix/Errno.h"
#include "platform/posix/SysCalls.h"
#include "platform/posix/FileOpen.h"

namespace tw {
namespace posix {

// Device and inode together name the file whatever path reached it.
FileId IdOf(const struct stat &st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

FileState StateOf(const struct stat &st) {
  const auto ns = [](const struct timespec &t) {
    // Nanoseconds in 64 bits: for example, tv_sec 2 and tv_nsec 5 give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  // Size, modification time and status-change time; a change to any of them shows that the file
  // was touched.
  return FileState{IdOf(st), static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

namespace {

Status LockFailure(int err) {
  Status status = StatusFromErrno(err, ErrnoContext::Locking);
  // Only a conflict gets the in-use text; every other failure keeps the text of its errno.
  if (status.code == kErrSharingViolation) status.detail = kLockedText;
  return status;
}

struct flock Range(short type, off_t start, off_t length) {
  struct flock lock = {};
  lock.l_type = type;
  // SEEK_SET makes start count from the file's first byte, whatever the descriptor's offset is.
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

}  // namespace

Status Lock(int fd, short type, off_t start, off_t length) {
  const struct flock lock = Range(type, start, length);
  // F_OFD_SETLK never waits, and the lock belongs to the open file description, so a second open
  // of the same file in this process conflicts with it too.
  if (sys::Sys().setlock(fd, &lock) == 0) return Status::Ok();
  return LockFailure(errno);
}

std::optional<bool> OtherHoldsLock(int fd, short type, off_t start, off_t length) {
  struct flock lock = Range(type, start, length);
  // F_OFD_GETLK rewrites l_type to F_UNLCK when nothing conflicts; otherwise it leaves the
  // description of the conflicting lock.
  if (sys::Sys().getlock(fd, &lock) != 0) return std::nullopt;
  return lock.l_type != F_UNLCK;
}

Status TestLock(int fd, short type) {
  const std::optional<bool> held = OtherHoldsLock(fd, type);
  // errno is still the one from the failed getlock, because OtherHoldsLock returns straight after
  // it.
  if (!held) return LockFailure(errno);
  if (!*held) return Status::Ok();
  // systemError is 0 because the conflict was found by looking, not by a failed call.
  return {kErrSharingViolation, 0, kLockedText};
}

Status SyncDescriptor(int (*sync)(int), int fd) {
  for (;;) {
    // errno is read only when the call failed, because the || stops after a 0 return.
    if (sync(fd) == 0 || errno == EINVAL) return Status::Ok();
    if (errno != EINTR) return StatusFromErrno(errno);
  }
}

Status OpenForReadingAt(int dirfd, const std::string &path, Descriptor &fd, struct stat &st, ReadLock lock) {
  const sys::SysCalls &sys = sys::Sys();
  // O_NONBLOCK keeps a FIFO or device from blocking the open, and O_NOCTTY keeps a terminal from
  // becoming the controlling one; anything that is not a regular file is turned away below.
  fd.Reset(sys.openat(dirfd, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!fd.IsOpen()) return StatusFromErrno(errno, ErrnoContext::Opening);

  Status status;
  if (sys.fstat(fd.Get(), &st) != 0) {
    status = StatusFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    status = {kErrAccessDenied, EISDIR, nullptr};
  } else if (!S_ISREG(st.st_mode)) {
    status = {kErrAccessDenied, 0, kNotRegularText};
  } else {
    // Only regular files get this far, and O_NONBLOCK means nothing to them.
    status = lock == ReadLock::Held ? Lock(fd.Get(), F_RDLCK) : TestLock(fd.Get(), F_RDLCK);
  }
  // Any failure after the open closes the descriptor, so the caller never keeps one that was only
  // half checked.
  if (!status.ok()) fd.Reset();
  return status;
}

}  // namespace posix

Status File::CurrentState(FileState &state) const {
  struct stat st;
  if (sys::Sys().fstat(fd_.Get(), &st) != 0) return StatusFromErrno(errno);
  state = posix::StateOf(st);
  return Status::Ok();
}

Status File::Write(const char *data, std::size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop advances through data until size reaches
    // 0.
    const ssize_t written = sys::Sys().write(fd_.Get(), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return StatusFromErrno(errno);
    }
    // A write of 0 bytes for a nonzero request counts as disk full; without this, the loop would
    // never end.
    if (written == 0) return {kErrDiskFull, ENOSPC, nullptr};
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return Status::Ok();
}

Status File::Read(char *buffer, std::size_t size, std::size_t &got) {
  got = 0;
  // A count above SSIZE_MAX is implementation-defined for read, so it is capped. There is one read
  // only: got may be less than size, and 0 means the end.
  const std::size_t chunk = size < SSIZE_MAX ? size : static_cast<std::size_t>(SSIZE_MAX);
  for (;;) {
    const ssize_t count = sys::Sys().read(fd_.Get(), buffer, chunk);
    if (count >= 0) {
      got = static_cast<std::size_t>(count);
      return Status::Ok();
    }
    if (errno != EINTR) return StatusFromErrno(errno);
  }
}

Status File::HoldReadLock() {
  // Nothing to do when the lock is already held or was never only tested.
  if (!readLockTested_) return Status::Ok();
  const Status status = posix::Lock(fd_.Get(), F_RDLCK);
  if (status.ok()) readLockTested_ = false;
  return status;
}

void File::StartWriteBack(std::uint64_t offset, std::uint64_t count) {
  // The result is ignored: this only starts write-back early, ahead of Sync.
  sys::Sys().syncrange(fd_.Get(), static_cast<off_t>(offset), static_cast<off_t>(count),
                       SYNC_FILE_RANGE_WRITE);
}

Status File::Sync() { return posix::SyncDescriptor(sys::Sys().fdatasync, fd_.Get()); }

Status File::SetPermissions(unsigned permissions) {
  // The mask keeps the permission bits plus setuid, setgid and sticky, and drops any file-type
  // bits.
  if (sys::Sys().fchmod(fd_.Get(), static_cast<mode_t>(permissions & 07777)) == 0) return Status::Ok();
  return StatusFromErrno(errno);
}

Status File::Truncate() {
  // A closed descriptor or a file that is not on disk is left as it is, and that counts as
  // success.
  if (!fd_.IsOpen() || kind_ != FileKind::Disk) return Status::Ok();
  if (sys::Sys().ftruncate(fd_.Get(), 0) == 0) return Status::Ok();
  return StatusFromErrno(errno);
}

Status File::Close() { return fd_.Close(); }

}  // namespace tw
