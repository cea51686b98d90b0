// Failures the real system will not give on demand, through the platform
// layer's seam (platform/SysCalls.h).
//
//   FailCall fail(SysCall::Write, ENOSPC, /*nth=*/3);   // the 3rd write fails
//   ... code under test ...
//   EXPECT_EQ(fail.calls(), 3);
#pragma once

#include <string>
#include <vector>

#include "platform/posix/SysCalls.h"

namespace tw::test {

// Sync stands for both fsync and fdatasync; Rename for renameat.
enum class SysCall { Open, Read, Write, Close, Unlink, Getdents, Ftruncate, Sync, Rename };

class FailCall {
 public:
  // The nth call (1-based) of the kind fails with errnum; with every = true,
  // the nth and every later one do.
  FailCall(SysCall call, int errnum, int nth = 1, bool every = false);
  ~FailCall();
  FailCall(const FailCall &) = delete;
  FailCall &operator=(const FailCall &) = delete;

  int calls() const;  // calls of the kind seen so far

 private:
  sys::ScopedSysCalls *scope_;
};

// Records, in order, the calls that decide what is on the disk: "fdatasync",
// "fsync", "rename <new name>" and "unlink <name>", while it lives. Other
// events can be added to the same record.
//
//   CallRecord record;  ... run ...
//   record.calls  => {"fdatasync", "rename out.fasta", "fsync", "unlink a.seq"}
class CallRecord {
 public:
  CallRecord();
  ~CallRecord();
  CallRecord(const CallRecord &) = delete;
  CallRecord &operator=(const CallRecord &) = delete;

  std::vector<std::string> calls;

 private:
  sys::ScopedSysCalls *scope_;
};

}  // namespace tw::test
