// Failures the real system will not give on demand, through the platform
// layer's seam (platform/posix/SysCalls.h, platform/win32/SysCalls.h).
//
//   FailCall fail(SysCall::Write, ENOSPC, /*nth=*/3);   // the 3rd write fails
//   ... code under test ...
//   EXPECT_EQ(fail.calls(), 3);
//
// The error is the system's own number: an errno on POSIX, a Win32 code on
// Windows. The kFault constants name the common ones on either system.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "platform/win32/SysCalls.h"
#else
#include <cerrno>

#include "platform/posix/SysCalls.h"
#endif

namespace tw::test {

// The seam's scope each of these holds while it lives: the table it puts
// in force, and the one before it put back as it goes.
#if defined(_WIN32)
using SeamCalls = win32::sys::ScopedSysCalls;
#else
using SeamCalls = sys::ScopedSysCalls;
#endif

#if defined(_WIN32)
inline constexpr int kFaultDiskFull = ERROR_DISK_FULL;
inline constexpr int kFaultIo = ERROR_IO_DEVICE;
inline constexpr int kFaultBusy = ERROR_BUSY;
#else
inline constexpr int kFaultDiskFull = ENOSPC;
inline constexpr int kFaultIo = EIO;
inline constexpr int kFaultBusy = EBUSY;
#endif

// Sync stands for fsync and fdatasync (FlushFileBuffers); Rename for
// renameat and renameat2 (on Windows the rename of a file through its
// handle); Open,
// on Windows, for CreateFileW and the opens relative to a folder; Unlink, on
// Windows, for setting the delete disposition; Getdents for reading a
// folder's entries through its handle.
enum class SysCall { Open, Read, Write, Close, Unlink, Getdents, Ftruncate, Sync, Rename };

class FailCall {
 public:
  // The nth call (1-based) of the kind fails with error; with every = true,
  // the nth and every later one do.
  FailCall(SysCall call, int error, int nth = 1, bool every = false);
  ~FailCall();
  FailCall(const FailCall &) = delete;
  FailCall &operator=(const FailCall &) = delete;

  int calls() const;  // calls of the kind seen so far

 private:
  SeamCalls scope_;
};

// Every read brings at most `most` bytes while it lives, as reads of a pipe
// or of a network share may.
class ShortReads {
 public:
  explicit ShortReads(std::size_t most);
  ~ShortReads();
  ShortReads(const ShortReads &) = delete;
  ShortReads &operator=(const ShortReads &) = delete;

 private:
  SeamCalls scope_;
};

// While it lives, opening an entry called `name` in any folder opens the
// folder at `path` instead, as a link the system followed by itself would.
class RedirectOpen {
 public:
  RedirectOpen(const std::string &name, const std::string &path);
  ~RedirectOpen();
  RedirectOpen(const RedirectOpen &) = delete;
  RedirectOpen &operator=(const RedirectOpen &) = delete;

 private:
  SeamCalls scope_;
};

// While it lives, the system gives no unnamed files, as vfat or exfat:
// O_TMPFILE is refused with EOPNOTSUPP, and work files are named. Nothing
// on Windows, where they always are.
class NoUnnamedFiles {
 public:
  NoUnnamedFiles();
  ~NoUnnamedFiles();
  NoUnnamedFiles(const NoUnnamedFiles &) = delete;
  NoUnnamedFiles &operator=(const NoUnnamedFiles &) = delete;

 private:
  SeamCalls scope_;
};

// While it lives, `action` runs once, right before the first sync of a
// file's data (fdatasync; on Windows FlushFileBuffers): in a run, as the
// work file is brought to the disk before its rename.
class BeforeDataSync {
 public:
  explicit BeforeDataSync(std::function<void()> action);
  ~BeforeDataSync();
  BeforeDataSync(const BeforeDataSync &) = delete;
  BeforeDataSync &operator=(const BeforeDataSync &) = delete;

 private:
  SeamCalls scope_;
};

#if !defined(_WIN32)
// While it lives, `before` runs right before each rename the layer makes,
// with the folder's descriptor and the names, as another program could at
// that moment.
class BeforeRename {
 public:
  using Hook = void (*)(int dirfd, const char *from, const char *to);
  explicit BeforeRename(Hook before);
  ~BeforeRename();
  BeforeRename(const BeforeRename &) = delete;
  BeforeRename &operator=(const BeforeRename &) = delete;

 private:
  SeamCalls scope_;
};

// Records, in order, the calls that decide what is on the disk: "fdatasync",
// "fsync", "rename <new name>", "move <old name>" (a move aside to a held
// file's private name) and "unlink <name>", while it lives. Other events can be added to the same
// record.
//
//   CallRecord record;  ... run ...
//   record.calls  => {"fdatasync", "rename out.fasta", "fsync", "move a.seq",
//                     "unlink .tidewell-deleting-Q3X9Z4"}
class CallRecord {
 public:
  CallRecord();
  ~CallRecord();
  CallRecord(const CallRecord &) = delete;
  CallRecord &operator=(const CallRecord &) = delete;

  std::vector<std::string> calls;

 private:
  SeamCalls scope_;
};
#endif

}  // namespace tw::test
