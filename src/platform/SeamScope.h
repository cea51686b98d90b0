// The scope in which a test puts another table of system calls in force, for
// either half's seam (posix/SysCalls.h, win32/SysCalls.h): the table given
// is copied, used while the scope lives, and the one before it put back.
//
//   ScopedSysCalls scope(failingWrites);   // a SeamScope<SysCalls>
//   ... every call of the layer goes through failingWrites ...
//
// Tests only; not thread-safe.
#pragma once

namespace tw {

template <class Calls>
class SeamScope {
 public:
  SeamScope(const Calls *&current, const Calls &calls) : current_(current), previous_(current), calls_(calls) {
    current_ = &calls_;
  }
  ~SeamScope() { current_ = previous_; }
  SeamScope(const SeamScope &) = delete;
  SeamScope &operator=(const SeamScope &) = delete;

 private:
  const Calls *&current_;
  const Calls *previous_;
  Calls calls_;
};

}  // namespace tw
