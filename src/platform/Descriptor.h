// A descriptor (a handle on Windows) of the system's, owned: closed once,
// when its owner is done with it or goes. File and Directory each hold one.
//
//   Descriptor fd(open(...));
//   fd.Get()     => the descriptor, kNoHandle when none is held
//   fd.Close()   => a checked close, never retried
//   fd.Reset()   => closed, a failure ignored (nothing left to lose)
#pragma once

#include <utility>

#include "platform/NativeHandle.h"
#include "platform/Status.h"

namespace tw {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(NativeHandle fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, kNoHandle)) {}
  Descriptor &operator=(Descriptor &&other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, kNoHandle));
    return *this;
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;

  NativeHandle Get() const { return fd_; }
  bool IsOpen() const { return fd_ != kNoHandle; }

  // Closes the one held, if any, ignoring a failure, and holds fd instead.
  void Reset(NativeHandle fd = kNoHandle);

  // Hands the descriptor over to another owner (a File), holding none.
  NativeHandle Release() { return std::exchange(fd_, kNoHandle); }

  // Closes the one held. The descriptor is gone whatever close says, so a
  // failure (EINTR aside) is reported, never retried.
  Status Close();

 private:
  NativeHandle fd_ = kNoHandle;
};

}  // namespace tw
