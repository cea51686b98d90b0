/*
 * Keeps one native handle open at a time, closing the held one whenever it is replaced or closed.
 */
#include "platform/Descriptor.h"

#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"

namespace tw {

void Descriptor::Reset(NativeHandle fd) {
  if (fd_ != kNoHandle) win32::sys::Sys().closeHandle(fd_);
  fd_ = fd;
}

Status Descriptor::Close() {
  // The handle is cleared before it is closed, so a failed close still leaves nothing to close a
  // second time.
  const NativeHandle fd = std::exchange(fd_, kNoHandle);
  if (fd == kNoHandle || win32::sys::Sys().closeHandle(fd)) return Status::Ok();
  return win32::LastErrorStatus();
}

}  // namespace tw
