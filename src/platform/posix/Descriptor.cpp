/*
 * Closes descriptors through the layer's seam of system calls: Reset closes any held one silently,
 * while Close reports a failure but counts EINTR as closed.
 */
#include "platform/Descriptor.h"

#include <cerrno>

#include "platform/posix/Errno.h"
#include "platform/posix/SysCalls.h"

namespace tw {

void Descriptor::Reset(NativeHandle fd) {
  if (fd_ != kNoHandle) sys::Sys().close(fd_);
  fd_ = fd;
}

Status Descriptor::Close() {
  const int fd = std::exchange(fd_, kNoHandle);
  if (fd == kNoHandle || sys::Sys().close(fd) == 0 || errno == EINTR) return Status::Ok();
  return StatusFromErrno(errno);
}

}  // namespace tw
