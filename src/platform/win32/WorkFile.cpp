#include "platform/WorkFile.h"

#include <cstring>
#include <optional>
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

constexpr ULONG kFileOptions = FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT;

bool IsTaken(const Status &status) {
  return status.code == ERROR_ALREADY_EXISTS || status.code == ERROR_FILE_EXISTS;
}

// Renames the open file to `name` in `folder` (FileRenameInfo, relative to
// the folder's handle), replacing what is there only with `replace`.
Status RenameByHandle(HANDLE file, HANDLE folder, const std::string &name, bool replace) {
  const std::wstring wide = win32::Widen(name);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + wide.size() * sizeof(wchar_t));
  auto *info = reinterpret_cast<FILE_RENAME_INFORMATION *>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<ULONG>(wide.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, wide.data(), wide.size() * sizeof(wchar_t));
  if (win32::sys::Sys().ntSetInformation(file, FileRenameInformation, info, static_cast<ULONG>(buffer.size()))) {
    return Status::Ok();
  }
  return LastErrorStatus();
}

// Opens a leftover for its removal, sharing nothing: the sharing violation
// (32) when another run holds it. A file marked for deletion by a running
// run refuses any opening with "access denied", which is taken as held
// too: a leftover is never one that cannot be opened. Anything but a file
// on a disk is none (`leftover` stays closed).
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

Status WorkFile::OpenNew(unsigned) {
  HANDLE handle = nullptr;
  // Open for writing and for its own rename and deletion; shared for
  // reading only, so no other program can move, remove or write it.
  Status status = TryUniqueNames(prefix_, StatusOf(ERROR_FILE_EXISTS), [&](const std::string &candidate) -> std::optional<Status> {
    const Status opened = win32::OpenRelative(folder_->fd_.Get(), candidate, GENERIC_WRITE | DELETE | SYNCHRONIZE,
                                              FILE_SHARE_READ, FILE_CREATE, kFileOptions, handle);
    if (opened.ok()) {
      name_ = candidate;
      return opened;
    }
    if (IsTaken(opened)) return std::nullopt;
    return Status{CodeOfMissingFolder(opened), opened.systemError, nullptr};
  });
  if (!status.ok()) return status;
  Descriptor owned(handle);
  // Gone when the program ends, however it ends, until it is kept.
  status = win32::SetDeleteDisposition(handle, true);
  if (!status.ok()) {
    owned.Reset();
    folder_->DeleteFile(name_);
    name_.clear();
    return status;
  }
  return AdoptDiskFile(owned.Release(), file_);
}

Status WorkFile::RenameOverResult(bool replace, bool &taken) {
  taken = false;
  const HANDLE handle = file_.fd_.Get();
  Status status = win32::SetDeleteDisposition(handle, false);
  if (status.ok()) status = RenameByHandle(handle, folder_->fd_.Get(), resultName_, replace);
  if (status.ok()) return status;
  win32::SetDeleteDisposition(handle, true);
  if (!replace && IsTaken(status)) {
    taken = true;
    return Status::Ok();
  }
  return status;
}

Status WorkFile::AfterRename() {
  // A rename through a handle is not written through as MoveFileExW's can
  // be: the file's flush takes its new name to the disk before anything may
  // be deleted (a file system without a journal, such as FAT, needs that).
  if (!win32::sys::Sys().flushFileBuffers(file_.fd_.Get())) return LastErrorStatus();
  Status status = file_.Close();
  if (!status.ok()) return status;
  // The result's guard until the object goes: a handle that reads it,
  // sharing reading only. A handle with write or delete access would keep
  // out every reader that does not share them too; this one keeps out only
  // writers, renames and deletions. It is taken once the work file's own
  // handle is closed, and must be of the file kept.
  HANDLE guard = nullptr;
  status = win32::OpenRelative(folder_->fd_.Get(), resultName_, GENERIC_READ | SYNCHRONIZE, FILE_SHARE_READ,
                               FILE_OPEN, kFileOptions | FILE_OPEN_REPARSE_POINT, guard);
  if (status.ok()) status = AdoptDiskFile(guard, file_);
  if (status.ok() && file_.Id() != keptState_.id) status = kNotTheWorkFile;
  return status;
}

void WorkFile::Remove() noexcept {
  file_.Truncate();
  win32::SetDeleteDisposition(file_.fd_.Get(), true);  // removed as it closes
}

void WorkFile::KeepOwnerOfResult() noexcept {}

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
  return win32::SetDeleteDisposition(leftover.Get(), true);  // removed as it closes
}

}  // namespace tw
