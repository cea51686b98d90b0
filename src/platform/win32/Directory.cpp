#include "platform/Directory.h"

#include <random>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/UniqueName.h"
#include "platform/ErrorCode.h"
#include "platform/win32/FileOpen.h"
#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"

namespace tw {
namespace {

using win32::LastErrorStatus;
using win32::StatusOf;

// A folder is held so that it can be listed and searched, and shared so
// that others may read and write in it but not rename or remove it.
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE;
constexpr ULONG kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes SetFileAttributesW takes.
constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                            FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_TEMPORARY;

bool IsDot(const wchar_t *name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsMissing(const Status &status) {
  return status.code == ERROR_FILE_NOT_FOUND || status.code == ERROR_PATH_NOT_FOUND;
}

// The device a name stands for wherever Windows looks it up by path: CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, whatever follows a "." or ":" and
// with trailing blanks ignored, in any letter case. Empty when none.
//   "NUL.fasta" => "NUL",  "com1 .fasta" => "COM1",  "nully.fasta" => ""
std::string DeviceOf(std::string_view name) {
  std::string base;
  for (const char c : name.substr(0, name.find_first_of(".:"))) base.push_back(static_cast<char>(AsciiUpper(c)));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char *device : {"CON", "PRN", "AUX", "NUL"}) {
    if (base == device) return base;
  }
  if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
      base[3] <= '9') {
    return base;
  }
  return std::string();
}

// The path of an entry of the folder as the folder's handle places it now:
// for the calls Windows offers by path only.
Status PathIn(HANDLE folder, std::string_view name, std::wstring &path) {
  Status status;
  const std::wstring folderPath = win32::FinalPath(folder, status);
  if (status.ok()) path = win32::ChildPath(folderPath, name);
  return status;
}

// The attributes of an entry, never through a reparse point.
Status AttributesOf(HANDLE folder, std::string_view name, DWORD &attributes) {
  HANDLE handle = nullptr;
  Status status = win32::OpenRelative(folder, name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, FILE_OPEN,
                                      FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (!status.ok()) return status;
  BY_HANDLE_FILE_INFORMATION info;
  status = win32::Describe(handle, info);
  win32::sys::Sys().closeHandle(handle);
  if (status.ok()) attributes = info.dwFileAttributes;
  return status;
}

// The path of the handle's file on its volume ("\\plate\\a.seq" for
// "C:\\plate\\a.seq"), of any length.
Status PathOnVolume(HANDLE handle, std::wstring &path) {
  std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  auto *info = reinterpret_cast<FILE_NAME_INFO *>(buffer.data());
  if (!::GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) {
    return LastErrorStatus();
  }
  path.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
  return Status::Ok();
}

// Refuses (1921) an entry that opens as a file elsewhere: a link the system
// resolves on its own, as Wine does with a Unix symbolic link, whose
// deletion by path would remove the file it leads to instead of the link.
// A link Windows itself made opens as itself and passes.
Status CheckOpensAsItself(HANDLE folder, std::string_view name) {
  std::wstring folderPath;
  Status status = PathOnVolume(folder, folderPath);
  if (!status.ok()) return status;
  HANDLE handle = nullptr;
  status = win32::OpenRelative(folder, name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, FILE_OPEN,
                               FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (!status.ok()) return status;
  std::wstring opened;
  status = PathOnVolume(handle, opened);
  win32::sys::Sys().closeHandle(handle);
  if (!status.ok()) return status;
  const std::wstring expected = win32::ChildPath(folderPath, name);
  if (::CompareStringOrdinal(opened.c_str(), static_cast<int>(opened.size()), expected.c_str(),
                             static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL) {
    return StatusOf(ERROR_CANT_RESOLVE_FILENAME);
  }
  return Status::Ok();
}

DWORD WithoutReadOnly(DWORD attributes) {
  const DWORD kept = attributes & kSettable & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

Status Directory::Adopt(NativeHandle fd) {
  BY_HANDLE_FILE_INFORMATION info;
  Status status = win32::Describe(fd, info);
  // A file where a folder was wanted is the path not found, as creating a
  // file in it would say; its text is the system's for "not a folder".
  if (status.ok() && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    status = {kErrPathNotFound, ERROR_DIRECTORY, nullptr};
  }
  if (!status.ok()) {
    win32::sys::Sys().closeHandle(fd);
    return status;
  }
  fd_.Reset(fd);
  id_ = win32::IdOf(info);
  mountId_ = 0;  // a mounted volume is a reparse point, never entered
  return Status::Ok();
}

Status Directory::Open(const std::string &path, Directory &dir) {
  dir.Close();
  const std::wstring wide = win32::LongPath(path);
  const HANDLE handle = win32::sys::Sys().createFile(wide.c_str(), kFolderAccess, kFolderShare, OPEN_EXISTING,
                                                     FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return LastErrorStatus();
  return dir.Adopt(handle);
}

Status Directory::OpenSubfolder(const std::string &name, Directory &sub) const {
  sub.Close();
  HANDLE handle = nullptr;
  const Status status = win32::OpenRelative(
      fd_.Get(), name, kFolderAccess, kFolderShare, FILE_OPEN,
      FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (!status.ok()) return status;
  BY_HANDLE_FILE_INFORMATION info;
  if (win32::Describe(handle, info).ok() && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    win32::sys::Sys().closeHandle(handle);
    return StatusOf(ERROR_CANT_RESOLVE_FILENAME);
  }
  return sub.Adopt(handle);
}

Status Directory::Duplicate(Directory &copy) const {
  copy.Close();
  HANDLE handle = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), fd_.Get(), ::GetCurrentProcess(), &handle, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    return LastErrorStatus();
  }
  return copy.Adopt(handle);
}

Status Directory::ListStartingWith(std::string_view prefix, std::vector<DirEntry> &entries) const {
  entries.clear();
  if (!fd_.IsOpen()) return StatusOf(ERROR_INVALID_HANDLE);
  std::wstring pattern;
  Status status = PathIn(fd_.Get(), "*", pattern);
  if (!status.ok()) return status;

  const win32::sys::SysCalls &sys = win32::sys::Sys();
  WIN32_FIND_DATAW data;
  const HANDLE search = sys.findFirstFile(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    status = LastErrorStatus();
    return status.code == ERROR_FILE_NOT_FOUND ? Status::Ok() : status;
  }
  do {
    if (IsDot(data.cFileName)) continue;
    // A reparse point (a link, a junction, a mounted volume) is never a
    // folder of the walk's.
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    // The search's own pattern would also match short names and ignore
    // case; the prefix is matched here, byte for byte.
    std::string name = win32::Narrow(data.cFileName);
    if (std::string_view(name).substr(0, prefix.size()) != prefix) continue;
    entries.push_back(DirEntry{std::move(name), isFolder});
  } while (sys.findNextFile(search, &data));
  const DWORD end = ::GetLastError();
  if (end != ERROR_NO_MORE_FILES) status = StatusOf(end);
  ::FindClose(search);
  return status;
}

Status Directory::Inspect(const std::string &name, EntryInfo &info, bool followLink) const {
  info = EntryInfo();
  if (!DeviceOf(name).empty()) {
    info.kind = EntryKind::CharDevice;
    info.permissions = 0666;
    return Status::Ok();
  }
  HANDLE handle = nullptr;
  const ULONG options = FILE_SYNCHRONOUS_IO_NONALERT | (followLink ? 0 : FILE_OPEN_REPARSE_POINT);
  Status status = win32::OpenRelative(fd_.Get(), name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, FILE_OPEN,
                                      options, handle);
  if (!status.ok()) return IsMissing(status) ? Status::Ok() : status;
  BY_HANDLE_FILE_INFORMATION data;
  status = win32::Describe(handle, data);
  if (status.ok()) {
    const DWORD attributes = data.dwFileAttributes;
    const DWORD type = ::GetFileType(handle);
    if (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      info.kind = EntryKind::Link;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      info.kind = EntryKind::Folder;
    } else if (type == FILE_TYPE_DISK) {
      info.kind = EntryKind::File;
    } else if (type == FILE_TYPE_CHAR) {
      info.kind = EntryKind::CharDevice;
    } else {
      info.kind = EntryKind::Other;
    }
    info.permissions = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    info.state = win32::StateOf(data);
  }
  win32::sys::Sys().closeHandle(handle);
  return status;
}

Status Directory::OpenForReading(const std::string &name, File &file) const {
  file = File();
  HANDLE handle = nullptr;
  const Status status =
      win32::OpenRelative(fd_.Get(), name, GENERIC_READ | SYNCHRONIZE, FILE_SHARE_READ, FILE_OPEN,
                          FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (!status.ok()) return status;
  return AdoptDiskFile(handle, file);
}

Status Directory::CreateUniqueFile(const std::string &prefix, unsigned, File &file, std::string &name) const {
  file = File();
  std::random_device random;
  HANDLE handle = nullptr;
  Status status = StatusOf(ERROR_FILE_EXISTS);
  // Shared for reading, and for deletion so that the file can be renamed
  // over the result while it is still open; never for writing.
  for (int attempt = 0; attempt < 100 && handle == nullptr; ++attempt) {
    name = UniqueName(prefix, random);
    status = win32::OpenRelative(fd_.Get(), name, GENERIC_WRITE | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_CREATE,
                                 FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle);
    if (!status.ok() && status.code != ERROR_ALREADY_EXISTS && status.code != ERROR_FILE_EXISTS) {
      return Status{CodeOfMissingFolder(status), status.systemError, nullptr};
    }
  }
  if (handle == nullptr) return status;
  return AdoptDiskFile(handle, file);
}

Status Directory::OpenDevice(const std::string &name, File &file) const {
  file = File();
  const std::string device = DeviceOf(name);
  if (device.empty()) return {kErrAccessDenied, 0, win32::kNotRegularText};
  const std::wstring path = L"\\\\.\\" + win32::Widen(device);
  const HANDLE handle = win32::sys::Sys().createFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) return LastErrorStatus();
  if (::GetFileType(handle) != FILE_TYPE_CHAR) {
    win32::sys::Sys().closeHandle(handle);
    return {kErrAccessDenied, 0, win32::kNotRegularText};
  }
  file.Adopt(handle, FileKind::Char, FileState());
  return Status::Ok();
}

Status Directory::CheckNotLocked(const std::string &name) const {
  // Opened for reading, sharing reading only: refused exactly when another
  // handle holds the file open for writing (or shares nothing).
  HANDLE handle = nullptr;
  const Status status = win32::OpenRelative(
      fd_.Get(), name, GENERIC_READ | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_OPEN,
      FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (status.ok()) win32::sys::Sys().closeHandle(handle);
  if (status.code == ERROR_SHARING_VIOLATION) return status;
  return Status::Ok();
}

void Directory::ClearReadOnly(const std::string &name) const {
  DWORD attributes = 0;
  if (!AttributesOf(fd_.Get(), name, attributes).ok()) return;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  std::wstring path;
  if (PathIn(fd_.Get(), name, path).ok()) win32::sys::Sys().setFileAttributes(path.c_str(), WithoutReadOnly(attributes));
}

Status Directory::Rename(const std::string &from, const std::string &to) const {
  std::wstring fromPath;
  std::wstring toPath;
  Status status = PathIn(fd_.Get(), from, fromPath);
  if (status.ok()) status = PathIn(fd_.Get(), to, toPath);
  if (!status.ok()) return status;
  if (win32::sys::Sys().moveFileEx(fromPath.c_str(), toPath.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Status::Ok();
  }
  return LastErrorStatus();
}

Status Directory::Sync() const { return Status::Ok(); }

Status Directory::DeleteFile(const std::string &name) const {
  const win32::sys::SysCalls &sys = win32::sys::Sys();
  std::wstring path;
  Status status = PathIn(fd_.Get(), name, path);
  if (status.ok()) status = CheckOpensAsItself(fd_.Get(), name);
  if (!status.ok()) return status;
  if (sys.deleteFile(path.c_str())) return Status::Ok();
  status = LastErrorStatus();
  DWORD attributes = 0;
  if (status.code != ERROR_ACCESS_DENIED || !AttributesOf(fd_.Get(), name, attributes).ok()) return status;
  // A link to a folder goes as a link, as on POSIX.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return sys.removeDirectory(path.c_str()) ? Status::Ok() : LastErrorStatus();
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return status;
  if (!sys.setFileAttributes(path.c_str(), WithoutReadOnly(attributes))) return status;
  if (sys.deleteFile(path.c_str())) return Status::Ok();
  status = LastErrorStatus();
  sys.setFileAttributes(path.c_str(), attributes & kSettable);  // it stays as it was
  return status;
}

}  // namespace tw
