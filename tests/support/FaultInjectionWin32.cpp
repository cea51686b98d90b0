/*
 * Gives the same seam helpers for Windows, built on win32::sys tables of Win32 and native calls. A
 * failing call returns the API's failure value, FALSE or INVALID_HANDLE_VALUE, and sets the
 * planned code through SetLastError. Parameters live in file-scope variables because the table
 * holds captureless lambdas. Each object's SeamCalls member keeps its table in force while it
 * lives.
 */
#include "support/FaultInjection.h"

#include <utility>

#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"

namespace tw::test {

namespace sys = win32::sys;

namespace {

// The seam holds plain function pointers, so the plan lives here.
struct Plan {
  SysCall call;
  int error;
  int nth;
  bool every;
  int seen;
};
Plan plan;

bool ShouldFail() {
  // Counts as on POSIX: with nth = 2 and every = false, only the second counted call fails. The
  // code goes through SetLastError as a DWORD.
  ++plan.seen;
  if (plan.seen == plan.nth || (plan.every && plan.seen > plan.nth)) {
    ::SetLastError(static_cast<DWORD>(plan.error));
    return true;
  }
  return false;
}

const sys::SysCalls &Real() { return sys::RealSysCalls(); }

sys::SysCalls Faulty(SysCall call) {
  // Starts from the real table and replaces only the entries of the planned kind.
  sys::SysCalls calls = Real();
  switch (call) {
    case SysCall::Open:
      // Opens by path and opens relative to a folder handle share the one counter.
      calls.createFile = [](const wchar_t *path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
        return ShouldFail() ? INVALID_HANDLE_VALUE : Real().createFile(path, access, share, disposition, flags);
      };
      calls.openRelative = [](HANDLE root, const wchar_t *name, ACCESS_MASK access, ULONG share,
                              ULONG disposition, ULONG options) {
        return ShouldFail() ? INVALID_HANDLE_VALUE
                            : Real().openRelative(root, name, access, share, disposition, options);
      };
      break;
    case SysCall::Read:
      calls.readFile = [](HANDLE file, void *buffer, DWORD size, DWORD *got) -> BOOL {
        return ShouldFail() ? FALSE : Real().readFile(file, buffer, size, got);
      };
      break;
    case SysCall::Write:
      calls.writeFile = [](HANDLE file, const void *buffer, DWORD size, DWORD *written) -> BOOL {
        return ShouldFail() ? FALSE : Real().writeFile(file, buffer, size, written);
      };
      break;
    case SysCall::Close:
      // The handle is released even when the close reports a failure.
      calls.closeHandle = [](HANDLE handle) -> BOOL {
        const BOOL closed = Real().closeHandle(handle);
        return ShouldFail() ? FALSE : closed;
      };
      break;
    case SysCall::Unlink:
      // The delete disposition, which deletes the file when its handle closes.
      calls.setInformation = [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, void *info, DWORD size) -> BOOL {
        // The kind is tested first, so only disposition changes raise seen; other information
        // classes pass through uncounted.
        if (kind == FileDispositionInfo && ShouldFail()) return FALSE;
        return Real().setInformation(handle, kind, info, size);
      };
      break;
    case SysCall::Getdents:
      calls.queryDirectory = [](HANDLE folder, void *buffer, DWORD size) -> BOOL {
        return ShouldFail() ? FALSE : Real().queryDirectory(folder, buffer, size);
      };
      break;
    case SysCall::Ftruncate:
      calls.setEndOfFile = [](HANDLE file) -> BOOL { return ShouldFail() ? FALSE : Real().setEndOfFile(file); };
      break;
    case SysCall::Sync:
      calls.flushFileBuffers = [](HANDLE file) -> BOOL {
        return ShouldFail() ? FALSE : Real().flushFileBuffers(file);
      };
      break;
    case SysCall::Rename:
      // The work file is renamed through its handle.
      calls.ntSetInformation = [](HANDLE file, FILE_INFORMATION_CLASS kind, void *info, ULONG size) -> BOOL {
        // Only FileRenameInformation calls count toward nth; the other classes go through
        // uncounted.
        if (kind == FileRenameInformation && ShouldFail()) return FALSE;
        return Real().ntSetInformation(file, kind, info, size);
      };
      break;
  }
  return calls;
}

sys::SysCalls Planned(const Plan &planned) {
  plan = planned;
  return Faulty(plan.call);
}

}  // namespace

FailCall::FailCall(SysCall call, int error, int nth, bool every) : scope_(Planned(Plan{call, error, nth, every, 0})) {}

FailCall::~FailCall() = default;

int FailCall::calls() const { return plan.seen; }

namespace {
DWORD mostRead = 0;

sys::SysCalls ShortReadCalls(std::size_t most) {
  // static_cast to DWORD keeps only the low 32 bits of most. Each read then asks for the smaller
  // of size and that cap.
  mostRead = static_cast<DWORD>(most);
  sys::SysCalls table = sys::Sys();
  table.readFile = [](HANDLE file, void *buffer, DWORD size, DWORD *got) {
    return Real().readFile(file, buffer, size < mostRead ? size : mostRead, got);
  };
  return table;
}
}  // namespace

ShortReads::ShortReads(std::size_t most) : scope_(ShortReadCalls(most)) {}

ShortReads::~ShortReads() = default;

namespace {
std::wstring redirectedName;
std::wstring redirectedTo;

sys::SysCalls RedirectCalls(const std::string &name, const std::string &path) {
  // Converted once here, so each intercepted open compares wide strings with no further
  // conversion.
  redirectedName = win32::Widen(name);
  redirectedTo = win32::LongPath(path);
  sys::SysCalls table = sys::Sys();
  table.openRelative = [](HANDLE root, const wchar_t *name, ACCESS_MASK access, ULONG share, ULONG disposition,
                          ULONG options) {
    if (redirectedName == name) {
      // A matching name is opened by createFile on the long-path form of `path`, ignoring root and
      // the caller's disposition and options. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW
      // return a handle to a folder.
      return Real().createFile(redirectedTo.c_str(), access, share, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    }
    return Real().openRelative(root, name, access, share, disposition, options);
  };
  return table;
}
}  // namespace

RedirectOpen::RedirectOpen(const std::string &name, const std::string &path) : scope_(RedirectCalls(name, path)) {}

RedirectOpen::~RedirectOpen() = default;

namespace {
std::function<void()> beforeDataSync;

sys::SysCalls BeforeDataSyncCalls(std::function<void()> action) {
  beforeDataSync = std::move(action);
  sys::SysCalls table = sys::Sys();
  table.flushFileBuffers = [](HANDLE file) {
    // Exchanged out before it runs, so the action fires once. Only flushFileBuffers is hooked, as
    // it stands for both data syncs here.
    if (beforeDataSync) std::exchange(beforeDataSync, nullptr)();
    return Real().flushFileBuffers(file);
  };
  return table;
}
}  // namespace

BeforeDataSync::BeforeDataSync(std::function<void()> action) : scope_(BeforeDataSyncCalls(std::move(action))) {}

// Clearing drops an action that never ran, so a later flush does not fire it.
BeforeDataSync::~BeforeDataSync() { beforeDataSync = nullptr; }

// Windows always names its work files: the table in force stays.
NoUnnamedFiles::NoUnnamedFiles() : scope_(sys::Sys()) {}
NoUnnamedFiles::~NoUnnamedFiles() = default;

}  // namespace tw::test
