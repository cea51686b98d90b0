#include "platform/Directory.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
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

// A file held for its deletion: removable, its attributes readable and
// settable (the read-only one is cleared through the handle).
constexpr ACCESS_MASK kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
// Opened as itself, never through a reparse point, a file or not.
constexpr ULONG kEntryOptions = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT;

// The room for one batch of a folder's entries.
constexpr DWORD kListingBytes = 64 * 1024;

// A reparse point is never a folder of the walk's. A folder that is one
// is a link (a symbolic link: as on POSIX, neither entered nor named) or a
// folder of another mount (a junction, a mounted volume, any other kind),
// which the walk names. A listed entry's reparse tag stands in its EaSize;
// Wine gives none (0) for the Unix symbolic links it shows.
bool IsLinkTag(ULONG tag) {
  constexpr ULONG kWslSymbolicLink = 0xA000001D;  // IO_REPARSE_TAG_LX_SYMLINK
  return tag == 0 || tag == IO_REPARSE_TAG_SYMLINK || tag == kWslSymbolicLink;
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

// Opens an entry of the folder as itself (never through a reparse point).
Status OpenEntry(HANDLE folder, std::string_view name, ACCESS_MASK access, ULONG share, Descriptor &entry) {
  HANDLE handle = nullptr;
  const Status status = win32::OpenRelative(folder, name, access, share, FILE_OPEN, kEntryOptions, handle);
  entry.Reset(handle);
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

// Refuses (1921) an entry opened as `opened` that is a file elsewhere: a
// link the system resolves on its own, as Wine does with a Unix symbolic
// link, whose deletion would remove the file it leads to instead of the
// link. A link Windows itself made opens as itself and passes.
Status CheckOpensAsItself(HANDLE folder, HANDLE opened, std::string_view name) {
  std::wstring folderPath;
  std::wstring openedPath;
  Status status = PathOnVolume(folder, folderPath);
  if (status.ok()) status = PathOnVolume(opened, openedPath);
  if (!status.ok()) return status;
  const std::wstring expected = win32::ChildPath(folderPath, name);
  if (::CompareStringOrdinal(openedPath.c_str(), static_cast<int>(openedPath.size()), expected.c_str(),
                             static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL) {
    return StatusOf(ERROR_CANT_RESOLVE_FILENAME);
  }
  return Status::Ok();
}

// The attributes of an open entry; the times left at 0, which a later
// SetFileInformationByHandle takes as "unchanged".
Status BasicInfoOf(HANDLE handle, FILE_BASIC_INFO &info) {
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return LastErrorStatus();
  info.CreationTime.QuadPart = info.LastAccessTime.QuadPart = 0;
  info.LastWriteTime.QuadPart = info.ChangeTime.QuadPart = 0;
  return Status::Ok();
}

Status SetAttributes(HANDLE handle, FILE_BASIC_INFO info, DWORD attributes) {
  info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (win32::sys::Sys().setInformation(handle, FileBasicInfo, &info, sizeof info)) return Status::Ok();
  return LastErrorStatus();
}

// Sets the delete disposition of an open entry: it goes when its last
// handle closes. A file whose read-only attribute alone refuses it loses
// the attribute, through the same handle, and gets it back when it still
// cannot go.
Status MarkForDeletion(HANDLE handle) {
  const Status status = win32::SetDeleteDisposition(handle, true);
  FILE_BASIC_INFO info;
  if (status.ok() || status.code != ERROR_ACCESS_DENIED || !BasicInfoOf(handle, info).ok() ||
      (info.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return status;
  }
  const DWORD attributes = info.FileAttributes;
  if (!SetAttributes(handle, info, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)).ok()) return status;
  const Status refused = win32::SetDeleteDisposition(handle, true);
  if (!refused.ok()) SetAttributes(handle, info, attributes);  // it stays as it was
  return refused;
}

EntryKind KindOf(const BY_HANDLE_FILE_INFORMATION &info, HANDLE handle) {
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::Link;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_DISK) return EntryKind::File;
  if (type == FILE_TYPE_CHAR) return EntryKind::CharDevice;
  return EntryKind::Other;
}

}  // namespace

Status Directory::Adopt(NativeHandle fd) {
  Descriptor owned(fd);
  BY_HANDLE_FILE_INFORMATION info;
  Status status = win32::Describe(fd, info);
  // A file where a folder was wanted is the path not found, as creating a
  // file in it would say; its text is the system's for "not a folder".
  if (status.ok() && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    status = {kErrPathNotFound, ERROR_DIRECTORY, nullptr};
  }
  if (!status.ok()) return status;
  fd_ = std::move(owned);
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
  const Status status = win32::OpenRelative(fd_.Get(), name, kFolderAccess, kFolderShare, FILE_OPEN,
                                            FILE_DIRECTORY_FILE | kEntryOptions, handle);
  if (!status.ok()) return status;
  Descriptor owned(handle);
  BY_HANDLE_FILE_INFORMATION info;
  if (win32::Describe(handle, info).ok() && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return StatusOf(ERROR_CANT_RESOLVE_FILENAME);
  }
  return sub.Adopt(owned.Release());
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

bool Directory::IdAbove(std::size_t, FileId &) const { return false; }

Status Directory::ListStartingWith(std::string_view prefix, std::vector<DirEntry> &entries) const {
  entries.clear();
  if (!fd_.IsOpen()) return StatusOf(ERROR_INVALID_HANDLE);
  // A fresh open of the folder itself (no name, relative to its handle):
  // its listing starts at the first entry, whatever an earlier one read.
  Descriptor listing;
  HANDLE handle = nullptr;
  Status status = win32::OpenRelative(fd_.Get(), "", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll, FILE_OPEN,
                                      FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  listing.Reset(handle);
  if (!status.ok()) return status;

  std::vector<std::uint64_t> buffer(kListingBytes / sizeof(std::uint64_t));  // aligned for the records
  while (win32::sys::Sys().queryDirectory(listing.Get(), buffer.data(), kListingBytes)) {
    const auto *bytes = reinterpret_cast<const char *>(buffer.data());
    for (DWORD offset = 0;;) {
      const auto *info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(bytes + offset);
      const std::wstring_view wide(info->FileName, info->FileNameLength / sizeof(wchar_t));
      const bool folder = (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const bool reparse = (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (wide != L"." && wide != L"..") {
        std::string name = win32::Narrow(wide);
        if (std::string_view(name).substr(0, prefix.size()) == prefix) {
          entries.push_back(DirEntry{.name = std::move(name),
                                     .isFolder = folder && !reparse,
                                     .otherMount = folder && reparse && !IsLinkTag(info->EaSize)});
        }
      }
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
  }
  const DWORD end = ::GetLastError();
  if (end != ERROR_NO_MORE_FILES) status = StatusOf(end);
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
  const Descriptor entry(handle);
  if (!status.ok()) return IsMissing(status) ? Status::Ok() : status;
  BY_HANDLE_FILE_INFORMATION data;
  status = win32::Describe(handle, data);
  if (!status.ok()) return status;
  // Followed, a link is what it leads to, whatever its own attribute says.
  if (followLink) data.dwFileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
  info.kind = KindOf(data, handle);
  info.permissions = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  info.state = win32::StateOf(data);
  return Status::Ok();
}

// The sharing refuses writers from the opening to the close, whatever the
// lock asked for.
Status Directory::OpenForReading(const std::string &name, File &file, ReadLock) const {
  file = File();
  HANDLE handle = nullptr;
  const Status status =
      win32::OpenRelative(fd_.Get(), name, GENERIC_READ | SYNCHRONIZE, FILE_SHARE_READ, FILE_OPEN,
                          FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle);
  if (!status.ok()) return status;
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
  Descriptor owned(handle);
  if (::GetFileType(handle) != FILE_TYPE_CHAR) return {kErrAccessDenied, 0, win32::kNotRegularText};
  file.Adopt(owned.Release(), FileKind::Char, FileState());
  return Status::Ok();
}

bool Directory::WritesThrough(const std::string &name) const { return !DeviceOf(name).empty(); }

Status Directory::CheckNotLocked(const std::string &name) const {
  // Opened for reading, sharing reading only: refused exactly when another
  // handle holds the file open for writing (or shares nothing).
  HANDLE handle = nullptr;
  const Status status = win32::OpenRelative(
      fd_.Get(), name, GENERIC_READ | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_OPEN,
      FILE_NON_DIRECTORY_FILE | kEntryOptions, handle);
  const Descriptor entry(handle);
  if (status.code == ERROR_SHARING_VIOLATION) return status;
  return Status::Ok();
}

void Directory::ClearReadOnly(const std::string &name) const {
  Descriptor entry;
  FILE_BASIC_INFO info;
  if (!OpenEntry(fd_.Get(), name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE, kShareAll, entry).ok() ||
      !BasicInfoOf(entry.Get(), info).ok()) {
    return;
  }
  const DWORD attributes = info.FileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  SetAttributes(entry.Get(), info, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

Status Directory::Sync() const { return Status::Ok(); }

Status Directory::DeleteFile(const std::string &name) const {
  // Shared as a deletion by path would be: a file others hold open with
  // delete sharing (the run's own work file) can go.
  Descriptor entry;
  Status status = OpenEntry(fd_.Get(), name, kRemovalAccess, kShareAll, entry);
  if (status.ok()) status = CheckOpensAsItself(fd_.Get(), entry.Get(), name);
  if (status.ok()) status = MarkForDeletion(entry.Get());
  return status;
}

Status Directory::HoldForDeletion(const std::string &name, HoldFor purpose, HeldFile &held) const {
  held = HeldFile();
  // Sharing reading only: nobody writes, renames or deletes it meanwhile.
  const ACCESS_MASK access = kRemovalAccess | (purpose == HoldFor::Reading ? FILE_READ_DATA : 0);
  Descriptor entry;
  Status status = OpenEntry(fd_.Get(), name, access, FILE_SHARE_READ, entry);
  if (status.ok()) status = CheckOpensAsItself(fd_.Get(), entry.Get(), name);
  BY_HANDLE_FILE_INFORMATION info;
  if (status.ok()) status = win32::Describe(entry.Get(), info);
  if (!status.ok()) return status;
  held.kind_ = KindOf(info, entry.Get());
  if (held.kind_ == EntryKind::Folder) return StatusOf(ERROR_ACCESS_DENIED);
  held.name_ = name;
  held.before_ = win32::StateOf(info);
  held.file_.Adopt(entry.Release(), FileKind::Disk, held.before_);
  return Status::Ok();
}

Status Directory::DeleteHeld(HeldFile &held, FileState &left) const {
  left = FileState();
  const Status status = MarkForDeletion(held.file_.fd_.Get());
  if (!status.ok()) return status;
  held = HeldFile();  // the file goes as its handle closes
  return Status::Ok();
}

Status Directory::ReleaseHeld(HeldFile &held, std::string &keptAs) const {
  keptAs.clear();
  held = HeldFile();  // it never left its name
  return Status::Ok();
}

}  // namespace tw
