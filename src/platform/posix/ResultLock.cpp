#include "platform/ResultLock.h"

#include <fcntl.h>

#include "platform/ErrorCode.h"
#include "platform/posix/FileOpen.h"

namespace tw {
namespace {

// The byte of the folder that stands for a result: any byte a signed
// offset can name.
off_t ByteOf(std::uint64_t key) { return static_cast<off_t>(key >> 2); }

}  // namespace

Status ResultLock::Take(const Directory &folder, const std::string &resultName, ResultLock &lock) {
  lock.Release();
  const std::uint64_t key = KeyOf(resultName);
  const int dirfd = folder.fd_.Get();
  // A folder opens for reading only: a read lock, then the look for any
  // other run's.
  if (!posix::Lock(dirfd, F_RDLCK, ByteOf(key), 1).ok()) return Status::Ok();
  lock.folder_ = &folder;
  lock.key_ = key;
  const std::optional<bool> other = posix::OtherHoldsLock(dirfd, F_WRLCK, ByteOf(key), 1);
  if (other && !*other) return Status::Ok();
  lock.Release();
  return {kErrSharingViolation, 0, posix::kLockedText};
}

void ResultLock::Release() noexcept {
  if (folder_ == nullptr) return;
  if (folder_->IsOpen()) posix::Lock(folder_->fd_.Get(), F_UNLCK, ByteOf(key_), 1);
  folder_ = nullptr;
}

}  // namespace tw
