#include "platform/Descriptor.h"

#include <cerrno>

#include "platform/ErrorCode.h"
#include "platform/posix/SysCalls.h"

namespace tw {

void Descriptor::Reset(int fd) {
  if (fd_ >= 0) sys::Sys().close(fd_);
  fd_ = fd;
}

Status Descriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  if (fd < 0 || sys::Sys().close(fd) == 0 || errno == EINTR) return Status::Ok();
  return StatusFromErrno(errno);
}

}  // namespace tw
