#include "platform/ResultLock.h"

#include <fcntl.h>

#include "platform/ErrorCode.h"
#include "platform/posix/FileOpen.h"
#include "platform/posix/SysCalls.h"

namespace tw {
namespace {

struct flock ByteOf(std::uint64_t key, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(key >> 2);  // any byte a signed offset can name
  lock.l_len = 1;
  return lock;
}

}  // namespace

Status ResultLock::Take(const Directory &folder, const std::string &resultName, ResultLock &lock) {
  lock.Release();
  const std::uint64_t key = KeyOf(resultName);
  const int dirfd = folder.fd_.Get();
  // A folder opens for reading only: a read lock, then the look for any
  // other run's.
  const struct flock mine = ByteOf(key, F_RDLCK);
  if (sys::Sys().setlock(dirfd, &mine) != 0) return Status::Ok();
  lock.folder_ = &folder;
  lock.key_ = key;
  struct flock other = ByteOf(key, F_WRLCK);
  if (sys::Sys().getlock(dirfd, &other) == 0 && other.l_type == F_UNLCK) return Status::Ok();
  lock.Release();
  return {kErrSharingViolation, 0, posix::kLockedText};
}

void ResultLock::Release() noexcept {
  if (folder_ == nullptr) return;
  if (folder_->IsOpen()) {
    const struct flock unlock = ByteOf(key_, F_UNLCK);
    sys::Sys().setlock(folder_->fd_.Get(), &unlock);
  }
  folder_ = nullptr;
}

}  // namespace tw
