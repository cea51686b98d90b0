/*
 * Swaps entries of the platform layer's system-call table while an object lives. Tests use it to
 * force failures, short reads, redirected opens or refused unnamed files, to run hooks before
 * renames or data syncs, and to keep an ordered record of the calls that change the disk. Each
 * constructor builds a table in a helper that stores the helper's parameters in file-scope
 * variables, because the entries are captureless lambdas usable as plain function pointers. The
 * constructor hands that table to its SeamCalls member, which keeps it in force until destruction.
 * Replaced entries forward to sys::RealSysCalls() after their own work.
 */
#include "support/FaultInjection.h"

#include <cerrno>
#include <utility>

#include "platform/Directory.h"
#include "platform/posix/SysCalls.h"

namespace tw::test {

namespace {

// The seam holds plain function pointers, so the plan lives here.
struct Plan {
  SysCall call;
  int errnum;
  int nth;
  bool every;
  int seen;
};
Plan plan;

bool ShouldFail() {
  // Counts every call of the planned kind, failing or not. With nth = 3 and every = false, only
  // the third call fails; with every = true, the third and each later one fail. errno is set
  // before returning, so the caller reads the planned number as the system's error.
  ++plan.seen;
  if (plan.seen == plan.nth || (plan.every && plan.seen > plan.nth)) {
    errno = plan.errnum;
    return true;
  }
  return false;
}

sys::SysCalls Faulty(SysCall call) {
  // Starts from sys::RealSysCalls() rather than sys::Sys() and replaces only the entries of the
  // planned kind. For Open, Sync and Rename, two entries share the one counter, so nth counts
  // across both.
  sys::SysCalls calls = sys::RealSysCalls();
  switch (call) {
    case SysCall::Open:
      calls.open = [](const char *path, int flags, mode_t mode) {
        return ShouldFail() ? -1 : sys::RealSysCalls().open(path, flags, mode);
      };
      calls.openat = [](int dirfd, const char *path, int flags, mode_t mode) {
        return ShouldFail() ? -1 : sys::RealSysCalls().openat(dirfd, path, flags, mode);
      };
      break;
    case SysCall::Read:
      calls.read = [](int fd, void *buffer, size_t count) -> ssize_t {
        return ShouldFail() ? -1 : sys::RealSysCalls().read(fd, buffer, count);
      };
      break;
    case SysCall::Write:
      calls.write = [](int fd, const void *buffer, size_t count) -> ssize_t {
        return ShouldFail() ? -1 : sys::RealSysCalls().write(fd, buffer, count);
      };
      break;
    case SysCall::Close:
      // The descriptor is released even when close reports a failure.
      calls.close = [](int fd) {
        const int result = sys::RealSysCalls().close(fd);
        return ShouldFail() ? -1 : result;
      };
      break;
    case SysCall::Unlink:
      calls.unlinkat = [](int dirfd, const char *path, int flags) {
        return ShouldFail() ? -1 : sys::RealSysCalls().unlinkat(dirfd, path, flags);
      };
      break;
    case SysCall::Getdents:
      calls.getdents = [](int fd, void *buffer, size_t count) -> ssize_t {
        return ShouldFail() ? -1 : sys::RealSysCalls().getdents(fd, buffer, count);
      };
      break;
    case SysCall::Sync:
      calls.fsync = [](int fd) { return ShouldFail() ? -1 : sys::RealSysCalls().fsync(fd); };
      calls.fdatasync = [](int fd) {
        return ShouldFail() ? -1 : sys::RealSysCalls().fdatasync(fd);
      };
      break;
    case SysCall::Rename:
      calls.renameat = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
        return ShouldFail() ? -1 : sys::RealSysCalls().renameat(olddirfd, oldpath, newdirfd, newpath);
      };
      calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
        return ShouldFail() ? -1 : sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
      };
      break;
    case SysCall::Ftruncate:
      calls.ftruncate = [](int fd, off_t length) {
        return ShouldFail() ? -1 : sys::RealSysCalls().ftruncate(fd, length);
      };
      break;
  }
  return calls;
}

sys::SysCalls Planned(const Plan &planned) {
  // A new FailCall overwrites the plan and restarts seen at zero, so only the latest plan counts.
  plan = planned;
  return Faulty(plan.call);
}

}  // namespace

FailCall::FailCall(SysCall call, int errnum, int nth, bool every)
    : scope_(Planned(Plan{call, errnum, nth, every, 0})) {}

FailCall::~FailCall() = default;

// Reads the file-scope count, which keeps its value after the FailCall is gone, until the next one
// is made.
int FailCall::calls() const { return plan.seen; }

namespace {
std::size_t mostRead = 0;

sys::SysCalls ShortReadCalls(std::size_t most) {
  mostRead = most;
  sys::SysCalls table = sys::Sys();
  // Copies sys::Sys(), so the other entries stay as given there. Each read asks for the smaller of
  // the request and most: with most = 4, a 100-byte read brings at most 4 bytes.
  table.read = [](int fd, void *buffer, size_t count) {
    return sys::RealSysCalls().read(fd, buffer, count < mostRead ? count : mostRead);
  };
  return table;
}
}  // namespace

ShortReads::ShortReads(std::size_t most) : scope_(ShortReadCalls(most)) {}

ShortReads::~ShortReads() = default;

namespace {
std::string redirectedName;
std::string redirectedTo;

sys::SysCalls RedirectCalls(const std::string &name, const std::string &path) {
  redirectedName = name;
  redirectedTo = path;
  sys::SysCalls table = sys::Sys();
  table.openat = [](int dirfd, const char *path, int flags, mode_t mode) {
    // The match is an exact comparison with the path handed to openat, so only a bare name equal
    // to `name` is redirected. That open goes to `path` as given, ignoring dirfd but keeping the
    // caller's flags and mode. Calls through open are not touched.
    if (redirectedName == path) return sys::RealSysCalls().open(redirectedTo.c_str(), flags, mode);
    return sys::RealSysCalls().openat(dirfd, path, flags, mode);
  };
  return table;
}

sys::SysCalls NoUnnamedFileCalls() {
  sys::SysCalls table = sys::Sys();
  table.openat = [](int dirfd, const char *path, int flags, mode_t mode) {
    // On Linux, O_TMPFILE includes the O_DIRECTORY bit, so all its bits are tested and a plain
    // directory open passes through.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return sys::RealSysCalls().openat(dirfd, path, flags, mode);
  };
  return table;
}
}  // namespace

RedirectOpen::RedirectOpen(const std::string &name, const std::string &path) : scope_(RedirectCalls(name, path)) {}

RedirectOpen::~RedirectOpen() = default;

NoUnnamedFiles::NoUnnamedFiles() : scope_(NoUnnamedFileCalls()) {}

NoUnnamedFiles::~NoUnnamedFiles() = default;

namespace {
BeforeRename::Hook beforeRename = nullptr;

sys::SysCalls BeforeRenameCalls(BeforeRename::Hook before) {
  beforeRename = before;
  sys::SysCalls table = sys::Sys();
  table.renameat = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
    // The hook sees the source folder's descriptor and both names, but not newdirfd. It runs
    // before either rename form, whether or not the rename then succeeds.
    beforeRename(olddirfd, oldpath, newpath);
    return sys::RealSysCalls().renameat(olddirfd, oldpath, newdirfd, newpath);
  };
  table.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
    beforeRename(olddirfd, oldpath, newpath);
    return sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
  };
  return table;
}
}  // namespace

BeforeRename::BeforeRename(Hook before) : scope_(BeforeRenameCalls(before)) {}

BeforeRename::~BeforeRename() = default;

namespace {
std::function<void()> beforeDataSync;

sys::SysCalls BeforeDataSyncCalls(std::function<void()> action) {
  beforeDataSync = std::move(action);
  sys::SysCalls table = sys::Sys();
  table.fdatasync = [](int fd) {
    // std::exchange empties the action before it runs, so it fires at most once per
    // BeforeDataSync, even if the action itself syncs a file. fsync calls never trigger it.
    if (beforeDataSync) std::exchange(beforeDataSync, nullptr)();
    return sys::RealSysCalls().fdatasync(fd);
  };
  return table;
}
}  // namespace

BeforeDataSync::BeforeDataSync(std::function<void()> action) : scope_(BeforeDataSyncCalls(std::move(action))) {}

// Clearing here stops an action that never ran from firing after the scope ends.
BeforeDataSync::~BeforeDataSync() { beforeDataSync = nullptr; }

namespace {
std::vector<std::string> *record = nullptr;

sys::SysCalls RecordingCalls(std::vector<std::string> &calls) {
  // The table writes into this CallRecord's own calls vector, which is declared before scope_ and
  // so exists before this runs.
  record = &calls;
  sys::SysCalls table = sys::Sys();
  table.fdatasync = [](int fd) {
    record->push_back("fdatasync");
    return sys::RealSysCalls().fdatasync(fd);
  };
  table.fsync = [](int fd) {
    record->push_back("fsync");
    return sys::RealSysCalls().fsync(fd);
  };
  table.renameat = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
    record->push_back(std::string("rename ") + newpath);
    return sys::RealSysCalls().renameat(olddirfd, oldpath, newdirfd, newpath);
  };
  // A rename without replacing is a move aside when it goes to a held
  // file's private name, and a rename like any other otherwise.
  table.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                       unsigned flags) {
    // Renaming a.seq to a name starting with kHeldFilePrefix records "move a.seq"; any other
    // target records "rename " followed by the new name.
    const bool aside = std::string_view(newpath).starts_with(kHeldFilePrefix);
    record->push_back(aside ? std::string("move ") + oldpath : std::string("rename ") + newpath);
    return sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
  };
  table.unlinkat = [](int dirfd, const char *path, int flags) {
    record->push_back(std::string("unlink ") + path);
    return sys::RealSysCalls().unlinkat(dirfd, path, flags);
  };
  return table;
}
}  // namespace

CallRecord::CallRecord() : scope_(RecordingCalls(calls)) {}

// The pointer is dropped here; scope_ puts the earlier table back afterwards, as members are
// destroyed.
CallRecord::~CallRecord() { record = nullptr; }

}  // namespace tw::test
