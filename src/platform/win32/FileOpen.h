// What File and Directory share on Windows: a handle's identity and state,
// opening a file relative to a folder's handle, and the test that what was
// opened is a file on a disk. Internal to the Windows half.
#pragma once

#include <string_view>

#include "platform/File.h"
#include "platform/FileState.h"
#include "platform/win32/Windows.h"

namespace tw::win32 {

inline constexpr const char *kNotRegularText = "Not a regular file";

FileId IdOf(const BY_HANDLE_FILE_INFORMATION &info);
FileState StateOf(const BY_HANDLE_FILE_INFORMATION &info);

// GetFileInformationByHandle, as a status.
Status Describe(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info);

// Opens `name` in the folder of `root` (NtCreateFile), never with a path
// of its own; INVALID_HANDLE_VALUE is never given back as a handle.
Status OpenRelative(HANDLE root, std::string_view name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options, HANDLE &handle);

// Sets or clears the file's deletion when its last handle closes (its
// delete disposition), through a handle opened with DELETE access.
Status SetDeleteDisposition(HANDLE handle, bool deleteOnClose);

}  // namespace tw::win32

namespace tw {

// Keeps the handle in `file` when it is a file on a disk (not a folder, a
// pipe or a device); otherwise closes it and refuses with code 5.
Status AdoptDiskFile(NativeHandle handle, File &file);

}  // namespace tw
