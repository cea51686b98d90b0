#include "platform/WorkFile.h"

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/ErrorCode.h"
#include "platform/UniqueName.h"
#include "platform/win32/FileOpen.h"
#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"

namespace tw {
namespace {

using win32::LastErrorStatus;
using win32::StatusOf;

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kFileOptions = FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT;
constexpr const char *kNotTheWorkFileText = "The file at the result's name is not the one written";

// Sets or clears the deletion of the file when its last handle closes.
Status MarkForDeletion(HANDLE file, bool deleteOnClose) {
  // FILE_DISPOSITION_INFORMATION, whose one member the headers' DeleteFile
  // macro renames.
  struct {
    BOOLEAN deleteFile;
  } info = {static_cast<BOOLEAN>(deleteOnClose ? TRUE : FALSE)};
  static_assert(sizeof info == sizeof(FILE_DISPOSITION_INFO));
  if (win32::sys::Sys().ntSetInformation(file, FileDispositionInformation, &info, sizeof info)) return Status::Ok();
  return LastErrorStatus();
}

// Renames the open file to `name` in `folder`, replacing what is there
// (FileRenameInfo, relative to the folder's handle).
Status RenameByHandle(HANDLE file, HANDLE folder, const std::string &name) {
  const std::wstring wide = win32::Widen(name);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + wide.size() * sizeof(wchar_t));
  auto *info = reinterpret_cast<FILE_RENAME_INFORMATION *>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<ULONG>(wide.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, wide.data(), wide.size() * sizeof(wchar_t));
  if (win32::sys::Sys().ntSetInformation(file, FileRenameInformation, info, static_cast<ULONG>(buffer.size()))) {
    return Status::Ok();
  }
  return LastErrorStatus();
}

// The entry `name` of the folder, never through a reparse point, is the
// open file.
bool NameLeadsTo(HANDLE folder, const std::string &name, HANDLE file) {
  HANDLE atName = nullptr;
  if (!win32::OpenRelative(folder, name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, FILE_OPEN,
                           FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, atName)
           .ok()) {
    return false;
  }
  const Descriptor owned(atName);
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return win32::Describe(atName, a).ok() && win32::Describe(file, b).ok() && win32::IdOf(a) == win32::IdOf(b);
}

// Opens a leftover for its removal, sharing nothing: the sharing violation
// (32) when another run holds it. A file marked for deletion by a running
// run refuses any opening with "access denied", which is taken as held
// too: a leftover is never one that cannot be opened. Anything but a file
// on a disk is none (`handle` stays null).
Status OpenLeftover(HANDLE folder, const std::string &prefix, const std::string &name, Descriptor &leftover) {
  leftover.Reset();
  if (!IsUniqueName(name, prefix)) return Status::Ok();
  HANDLE handle = nullptr;
  // A folder opens too, and is told by its attributes below.
  Status status = win32::OpenRelative(folder, name, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, 0, FILE_OPEN,
                                      FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, handle);
  if (status.code == ERROR_SHARING_VIOLATION || status.code == ERROR_ACCESS_DENIED) {
    return StatusOf(ERROR_SHARING_VIOLATION);
  }
  if (!status.ok()) return Status::Ok();
  Descriptor owned(handle);
  BY_HANDLE_FILE_INFORMATION info;
  if (win32::Describe(handle, info).ok() && ::GetFileType(handle) == FILE_TYPE_DISK &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
    leftover = std::move(owned);
  }
  return Status::Ok();
}

}  // namespace

Status WorkFile::Create(const Directory &folder, const std::string &prefix, unsigned, File &file,
                        std::string &name) {
  file = File();
  std::random_device random;
  HANDLE handle = nullptr;
  Status status = StatusOf(ERROR_FILE_EXISTS);
  // Open for writing and for its own rename and deletion; shared for
  // reading only, so no other program can move, remove or write it.
  for (int attempt = 0; attempt < 100 && handle == nullptr; ++attempt) {
    name = UniqueName(prefix, random);
    status = win32::OpenRelative(folder.fd_.Get(), name, GENERIC_WRITE | DELETE | SYNCHRONIZE, FILE_SHARE_READ,
                                 FILE_CREATE, kFileOptions, handle);
    if (!status.ok() && status.code != ERROR_ALREADY_EXISTS && status.code != ERROR_FILE_EXISTS) {
      name.clear();
      return Status{CodeOfMissingFolder(status), status.systemError, nullptr};
    }
  }
  if (handle == nullptr) {
    name.clear();
    return status;
  }
  Descriptor owned(handle);
  // Gone when the program ends, however it ends, until it is kept.
  status = MarkForDeletion(handle, true);
  if (!status.ok()) {
    owned.Reset();
    folder.DeleteFile(name);
    name.clear();
    return status;
  }
  return AdoptDiskFile(owned.Release(), file);
}

Status WorkFile::Keep(const Directory &folder, File &file, const std::string &, std::string &name,
                      const std::string &resultName, bool &renamed) {
  renamed = false;
  const HANDLE handle = file.fd_.Get();
  Status status = MarkForDeletion(handle, false);
  if (status.ok()) status = RenameByHandle(handle, folder.fd_.Get(), resultName);
  if (!status.ok()) {
    MarkForDeletion(handle, true);
    return status;
  }
  name.clear();
  renamed = true;
  if (!NameLeadsTo(folder.fd_.Get(), resultName, handle)) return {kErrSharingViolation, 0, kNotTheWorkFileText};
  // A rename through a handle is not written through as MoveFileExW's can
  // be: the file's flush takes its new name to the disk before anything may
  // be deleted (a file system without a journal, such as FAT, needs that).
  if (!win32::sys::Sys().flushFileBuffers(handle)) return LastErrorStatus();
  return Status::Ok();
}

void WorkFile::Discard(const Directory &, File &file, std::string &name) noexcept {
  if (file.IsOpen()) {
    file.Truncate();
    MarkForDeletion(file.fd_.Get(), true);  // removed as it closes
  }
  name.clear();
  file.Close();
}

Status WorkFile::CheckLeftover(const Directory &folder, const std::string &prefix, const std::string &name,
                               bool &isLeftover) {
  Descriptor leftover;
  const Status status = OpenLeftover(folder.fd_.Get(), prefix, name, leftover);
  isLeftover = leftover.IsOpen();
  return status;
}

Status WorkFile::RemoveLeftover(const Directory &folder, const std::string &prefix, const std::string &name) {
  Descriptor leftover;
  const Status status = OpenLeftover(folder.fd_.Get(), prefix, name, leftover);
  if (!leftover.IsOpen()) return status;
  return MarkForDeletion(leftover.Get(), true);  // removed as it closes
}

Status WorkFile::Lock(const Directory &, const std::string &) { return Status::Ok(); }
void WorkFile::Unlock(const Directory &, const std::string &) noexcept {}
void WorkFile::KeepOwner(const Directory &, File &, const std::string &) noexcept {}

bool WorkFile::IsWrittenThrough(const Directory &folder, const std::string &name) {
  EntryInfo info;
  return folder.Inspect(name, info).ok() && info.kind == EntryKind::CharDevice;
}

}  // namespace tw
