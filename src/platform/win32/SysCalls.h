// The seam between the Windows half of the platform layer and the system.
//
// Every file-system call the layer makes goes through the table that Sys()
// returns, as on POSIX (posix/SysCalls.h): tests swap one entry to make,
// say, the third WriteFile fail with ERROR_DISK_FULL. A call that fails
// leaves its code where GetLastError finds it.
//
// OpenRelative is NtCreateFile with a folder's handle as its root, so that
// a name is looked up in that very folder; its NTSTATUS is turned into the
// Win32 code that CreateFileW would have given (RtlNtStatusToDosError).
// SetInformationByHandle's rename takes a name relative to the working
// folder under Wine, so the work file is renamed by NtSetInformationFile
// itself.
//
// Not through the table, since no test needs them to fail: the calls that
// set the process up (console, standard streams), the console's control
// handler that holds Ctrl-C back during the clean-up, GetFullPathNameW and
// GetFinalPathNameByHandleW, and the calls that only ask (GetFileType,
// GetFileInformationByHandle, GetFileAttributesW, and
// GetFileInformationByHandleEx but for a folder's entries).
#pragma once

#include "platform/SeamScope.h"
#include "platform/win32/Windows.h"

namespace tw::win32::sys {

struct SysCalls {
  HANDLE (*createFile)(const wchar_t *path, DWORD access, DWORD share, DWORD disposition,
                       DWORD flags);
  // Returns INVALID_HANDLE_VALUE on failure, as createFile does.
  HANDLE (*openRelative)(HANDLE root, const wchar_t *name, ACCESS_MASK access, ULONG share,
                         ULONG disposition, ULONG options);
  BOOL (*readFile)(HANDLE file, void *buffer, DWORD size, DWORD *got);
  BOOL (*writeFile)(HANDLE file, const void *buffer, DWORD size, DWORD *written);
  BOOL (*closeHandle)(HANDLE handle);
  BOOL (*flushFileBuffers)(HANDLE file);
  BOOL (*setEndOfFile)(HANDLE file);  // at the current position
  // SetFileInformationByHandle: the delete disposition, the attributes.
  BOOL (*setInformation)(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, void *info, DWORD size);
  // The next entries of a folder opened for listing, as FILE_ID_BOTH_DIR_INFO
  // records (GetFileInformationByHandleEx); ERROR_NO_MORE_FILES at the end.
  BOOL (*queryDirectory)(HANDLE folder, void *buffer, DWORD size);
  // NtSetInformationFile: the work file's rename, relative to its folder's
  // handle. Its NTSTATUS is turned into the Win32 code, as for OpenRelative.
  BOOL (*ntSetInformation)(HANDLE file, FILE_INFORMATION_CLASS kind, void *info, ULONG size);
};

const SysCalls &Sys();
const SysCalls &RealSysCalls();

// Puts a table in force for its own lifetime (tests only; not thread-safe).
class ScopedSysCalls : public SeamScope<SysCalls> {
 public:
  explicit ScopedSysCalls(const SysCalls &calls);
};

}  // namespace tw::win32::sys
