/*
 * Fills the real table of system calls that the Windows layer goes through, and keeps a pointer to
 * the table in force. ScopedSysCalls swaps in a test's table for the scope's lifetime. Most
 * entries are thin lambdas over Win32 calls with fixed extra arguments. The two NT calls are
 * wrapped so that they report failure as the Win32 ones do.
 */
#include "platform/win32/SysCalls.h"

namespace tw::win32::sys {
namespace {

// The name is looked up case-insensitively in the folder `root`, not in the working folder.
HANDLE OpenRelative(HANDLE root, const wchar_t *name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options) {
  UNICODE_STRING text;
  ::RtlInitUnicodeString(&text, name);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status = ::NtCreateFile(&handle, access, &attributes, &io, nullptr,
                                         FILE_ATTRIBUTE_NORMAL, share, disposition, options, nullptr, 0);
  // A negative NTSTATUS is an error, while success and informational codes are not negative. The
  // Win32 code goes where GetLastError finds it, and INVALID_HANDLE_VALUE matches createFile's
  // failure value.
  if (status < 0) {
    ::SetLastError(::RtlNtStatusToDosError(status));
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

BOOL SetInformation(HANDLE file, FILE_INFORMATION_CLASS kind, void *info, ULONG size) {
  IO_STATUS_BLOCK io;
  const NTSTATUS status = ::NtSetInformationFile(file, &io, info, size, kind);
  // This is the same test as in OpenRelative; FALSE plus the last error is the Win32 convention.
  if (status < 0) {
    ::SetLastError(::RtlNtStatusToDosError(status));
    return FALSE;
  }
  return TRUE;
}

// The entries are in the field order of SysCalls. The lambdas capture nothing, so they convert to
// the plain function pointers.
const SysCalls kReal = {
    [](const wchar_t *path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
      return ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
    },
    OpenRelative,
    [](HANDLE file, void *buffer, DWORD size, DWORD *got) {
      return ::ReadFile(file, buffer, size, got, nullptr);
    },
    [](HANDLE file, const void *buffer, DWORD size, DWORD *written) {
      return ::WriteFile(file, buffer, size, written, nullptr);
    },
    [](HANDLE handle) { return ::CloseHandle(handle); },
    [](HANDLE file) { return ::FlushFileBuffers(file); },
    [](HANDLE file) { return ::SetEndOfFile(file); },
    [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, void *info, DWORD size) {
      return ::SetFileInformationByHandle(handle, kind, info, size);
    },
    [](HANDLE folder, void *buffer, DWORD size) {
      return ::GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, size);
    },
    SetInformation,
};

// Sys() reads through this pointer on every call, so a swap takes effect for every later call.
const SysCalls *current = &kReal;

}  // namespace

const SysCalls &Sys() { return *current; }
const SysCalls &RealSysCalls() { return kReal; }

ScopedSysCalls::ScopedSysCalls(const SysCalls &calls) : SeamScope(current, calls) {}

}  // namespace tw::win32::sys
