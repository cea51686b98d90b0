/*
 * Turns the system's file information into ids and states, opens entries relative to a folder's
 * handle, and gives File its reads, writes, flushes, attribute changes and truncation through the
 * handle it owns. AdoptDiskFile is where a handle becomes a File: it is kept only when it is a
 * file on a disk, with its state at that moment recorded, and is closed otherwise. System calls go
 * through sys::Sys(), and their failures become statuses built from the last error.
 */
#include "platform/File.h"

#include <algorithm>
#include <climits>

#include "platform/Descriptor.h"
#include "platform/ErrorCode.h"
#include "platform/win32/FileOpen.h"
#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"

namespace tw {
namespace win32 {
namespace {

// The largest piece one ReadFile or WriteFile call takes.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

// FILETIME counts 100 ns from 1601; FileState counts ns from 1970.
std::int64_t NanosecondsSinceEpoch(const FILETIME &time) {
  // Worked number: a FILETIME equal to the offset below gives 0, and one tick more gives 100 ns.
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;
}

}  // namespace

// The 64-bit index is joined from its two halves; high 1 and low 2 give 0x100000002.
FileId IdOf(const BY_HANDLE_FILE_INFORMATION &info) {
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

FileState StateOf(const BY_HANDLE_FILE_INFORMATION &info) {
  // The size is joined from its halves as the index is; the time is the last write.
  return FileState{IdOf(info), (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                   NanosecondsSinceEpoch(info.ftLastWriteTime)};
}

Status Describe(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info) {
  if (::GetFileInformationByHandle(handle, &info)) return Status::Ok();
  return LastErrorStatus();
}

Status OpenRelative(HANDLE root, std::string_view name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options, HANDLE &handle) {
  const std::wstring wide = Widen(name);
  handle = sys::Sys().openRelative(root, wide.c_str(), access, share, disposition, options);
  // A null handle counts as a failure too, and on every failure the handle given back is null,
  // never INVALID_HANDLE_VALUE.
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr) return Status::Ok();
  const Status status = LastErrorStatus();
  handle = nullptr;
  return status;
}

Status SetDeleteDisposition(HANDLE handle, bool deleteOnClose) {
  // FILE_DISPOSITION_INFO, whose one member the headers' DeleteFile macro
  // renames.
  struct {
    BOOLEAN deleteFile;
  } info = {static_cast<BOOLEAN>(deleteOnClose ? TRUE : FALSE)};
  // Makes sure the local struct can stand in for FILE_DISPOSITION_INFO in the call below.
  static_assert(sizeof info == sizeof(FILE_DISPOSITION_INFO));
  if (sys::Sys().setInformation(handle, FileDispositionInfo, &info, sizeof info)) return Status::Ok();
  return LastErrorStatus();
}

}  // namespace win32

Status AdoptDiskFile(NativeHandle handle, File &file) {
  // Owned from the start, so that every refusal below closes the handle.
  Descriptor owned(handle);
  BY_HANDLE_FILE_INFORMATION info;
  Status status = win32::Describe(handle, info);
  // The type is asked for only after Describe succeeded; pipes, character devices and folders are
  // all refused.
  if (status.ok() && (::GetFileType(handle) != FILE_TYPE_DISK ||
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
    status = {kErrAccessDenied, 0, win32::kNotRegularText};
  }
  if (!status.ok()) return status;
  file.Adopt(owned.Release(), FileKind::Disk, win32::StateOf(info));
  return Status::Ok();
}

Status File::CurrentState(FileState &state) const {
  BY_HANDLE_FILE_INFORMATION info;
  const Status status = win32::Describe(fd_.Get(), info);
  if (status.ok()) state = win32::StateOf(info);
  return status;
}

Status File::Write(const char *data, std::size_t size) {
  while (size > 0) {
    // Each pass writes at most kMaxChunk (2^30) bytes, so the count fits a DWORD; 3 GiB takes
    // three calls, or more if a write comes back short.
    const DWORD chunk = static_cast<DWORD>(std::min(size, win32::kMaxChunk));
    DWORD written = 0;
    if (!win32::sys::Sys().writeFile(fd_.Get(), data, chunk, &written)) return win32::LastErrorStatus();
    // A call that succeeds yet writes nothing is reported as a full disk, which also keeps the
    // loop from spinning forever.
    if (written == 0) return win32::StatusOf(ERROR_DISK_FULL);
    data += written;
    size -= written;
  }
  return Status::Ok();
}

Status File::Read(char *buffer, std::size_t size, std::size_t &got) {
  got = 0;
  // Only one call is made, so got may be less than size; 0 with an Ok status is what ReadFile
  // gives at the end of a file.
  const DWORD chunk = static_cast<DWORD>(std::min(size, win32::kMaxChunk));
  DWORD count = 0;
  if (!win32::sys::Sys().readFile(fd_.Get(), buffer, chunk, &count)) return win32::LastErrorStatus();
  got = count;
  return Status::Ok();
}

// Windows writes back on its own schedule; FlushFileBuffers does the rest.
void File::StartWriteBack(std::uint64_t, std::uint64_t) {}

Status File::Sync() {
  if (win32::sys::Sys().flushFileBuffers(fd_.Get())) return Status::Ok();
  return win32::LastErrorStatus();
}

Status File::SetPermissions(unsigned permissions) {
  FILE_BASIC_INFO info;
  if (!::GetFileInformationByHandleEx(fd_.Get(), FileBasicInfo, &info, sizeof info)) {
    return win32::LastErrorStatus();
  }
  // Only the owner-write bit (0200) counts: 0644 leaves the file writable, and 0444 makes it
  // read-only.
  const bool readOnly = (permissions & 0200) == 0;
  DWORD attributes = info.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  // Nothing is set when the read-only attribute already matches.
  if (attributes == info.FileAttributes) return Status::Ok();
  // Attributes of 0 would mean "unchanged" to the call, so an empty set is sent as
  // FILE_ATTRIBUTE_NORMAL.
  info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (::SetFileInformationByHandle(fd_.Get(), FileBasicInfo, &info, sizeof info)) return Status::Ok();
  return win32::LastErrorStatus();
}

Status File::Truncate() {
  // A closed handle or a non-disk file, such as a character device, is left as it is and reported
  // Ok.
  if (!fd_.IsOpen() || kind_ != FileKind::Disk) return Status::Ok();
  LARGE_INTEGER start = {};
  // The pointer moves to 0 first because SetEndOfFile cuts at the current position; the file is
  // left empty, and later writes start at its beginning.
  if (!::SetFilePointerEx(fd_.Get(), start, nullptr, FILE_BEGIN) || !win32::sys::Sys().setEndOfFile(fd_.Get())) {
    return win32::LastErrorStatus();
  }
  return Status::Ok();
}

// Nothing further is locked here: the sharing chosen at the opening already keeps writers out.
Status File::HoldReadLock() { return Status::Ok(); }

Status File::Close() { return fd_.Close(); }

}  // namespace tw
