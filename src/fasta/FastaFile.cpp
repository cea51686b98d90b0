#include "fasta/FastaFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fasta/Failures.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"
#include "platform/UniqueName.h"

namespace tw {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kWorkMark = ".tidewell-";
constexpr unsigned kNewFilePermissions = 0666;  // less the umask, as for any new file
// The disk is asked for each stretch of this many bytes as it is written,
// so that the sync before the rename waits for the last stretch only.
constexpr std::uint64_t kWriteBackStretch = std::uint64_t{8} << 20;

void Raise(const Status &status) {
  if (!status.ok()) throw EInOutError(status.code);
}

}  // namespace

void FastaFileBlocks::WritePending(FastaFile &file) {
  const std::size_t count = file.pending_;
  file.pending_ = 0;  // a failed block is lost, the file stays open
  const Status status = file.handle_.Write(file.buffer_.get(), count);
  if (!status.ok()) {
    if (file.failedCode_ == 0) file.failedCode_ = status.code;
    throw EInOutError(status.code);
  }
  file.written_ += count;
  if (!file.writeThrough_ && file.written_ - file.writtenBack_ >= kWriteBackStretch) {
    file.handle_.StartWriteBack(file.writtenBack_, file.written_ - file.writtenBack_);
    file.writtenBack_ = file.written_;
  }
}

void FastaFileBlocks::Put(FastaFile &file, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), file.blockSize_ - file.pending_);
    std::memcpy(file.buffer_.get() + file.pending_, bytes.data(), take);
    file.pending_ += take;
    bytes.remove_prefix(take);
    if (file.pending_ == file.blockSize_) WritePending(file);
  }
}

namespace {

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Work files that a killed run of the same result left behind are removed;
// one that a running run holds (locked) refuses this run, as the sharing
// violation, before anything is changed. A folder that cannot be listed
// here keeps its leftovers: the run itself needs none of this.
void RemoveLeftoverWorkFiles(const Directory &folder, const std::string &prefix) {
  std::vector<DirEntry> entries;
  folder.ListStartingWith(prefix, entries);
  std::vector<std::string> leftovers;
  for (const DirEntry &entry : entries) {
    if (entry.name.size() == prefix.size() + kUniqueLetters && !entry.isFolder) {
      Raise(folder.CheckNotLocked(entry.name));
      leftovers.push_back(entry.name);
    }
  }
  for (const std::string &name : leftovers) folder.DeleteFile(name);
}

}  // namespace

std::string WorkFilePrefix(std::string_view resultName) {
  std::string prefix = ".";
  prefix.append(resultName);
  prefix.append(kWorkMark);
  if (PathLength(prefix) + kUniqueLetters <= MaxNameLength()) return prefix;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(resultName)));
  return std::string(kWorkMark) + hash + "-";
}

ResultTarget CheckFastaResult(const Directory &folder, const std::string &resultName) {
  // The result is an entry of the chosen folder: a name that would lead into
  // another folder is one the folder cannot hold.
  if (!IsPlainName(resultName)) throw EInOutError(kErrInvalidName);
  EntryInfo info;
  Raise(folder.Inspect(resultName, info));
  if (info.kind == EntryKind::Link) {
    EntryInfo target;
    if (folder.Inspect(resultName, target, true).ok() && target.kind == EntryKind::CharDevice) {
      info = target;
    }
  }
  switch (info.kind) {
    case EntryKind::CharDevice:
      return {ResultTarget::Device, 0};
    case EntryKind::Folder:
    case EntryKind::Other:  // a FIFO, a socket, a block device
      throw EInOutError(kErrAccessDenied);
    case EntryKind::File:
      if (info.ReadOnly()) throw EInOutError(kErrAccessDenied);
      Raise(folder.CheckNotLocked(resultName));
      return {ResultTarget::Replace, info.permissions};
    case EntryKind::Link:  // replaced by the result, never written through
    case EntryKind::Missing:
      break;
  }
  return {ResultTarget::New, 0};
}

void CreateFastaFile(FastaFile &file, const Directory &folder, const std::string &resultName,
                     std::size_t blockSize) {
  DiscardFastaFile(file);
  file.resultName_ = resultName;
  file.workName_.clear();
  file.keptPermissions_.reset();
  file.failedCode_ = 0;
  file.written_ = 0;
  file.writtenBack_ = 0;
  file.writeThrough_ = false;
  file.blockSize_ = std::max<std::size_t>(blockSize, 1);
  file.buffer_.reset(new char[file.blockSize_]);  // no need to clear it

  const ResultTarget target = CheckFastaResult(folder, resultName);
  file.folder_ = &folder;
  if (target.kind == ResultTarget::Device) {
    Raise(folder.OpenDevice(resultName, file.handle_));
    file.writeThrough_ = true;
    return;
  }
  if (target.kind == ResultTarget::Replace) file.keptPermissions_ = target.permissions;

  const std::string prefix = WorkFilePrefix(resultName);
  RemoveLeftoverWorkFiles(folder, prefix);
  Raise(file.folder_->CreateUniqueFile(prefix, kNewFilePermissions, file.handle_, file.workName_));
  file.created_ = true;
  file.removeOnTermination_.Arm(folder, file.workName_);
}

void FastaFileBlocks::WriteLine(FastaFile &file, std::string_view text) {
  FastaFileBlocks::Put(file, text);
  FastaFileBlocks::Put(file, kLineEnd);
  if (file.writeThrough_ && file.pending_ > 0) FastaFileBlocks::WritePending(file);
}

void CloseFastaFile(FastaFile &file) {
  if (file.failedCode_ != 0) {
    const int code = file.failedCode_;
    DiscardFastaFile(file);
    throw EInOutError(code);
  }
  if (file.pending_ > 0) FastaFileBlocks::WritePending(file);
  if (file.writeThrough_) {  // a device
    Raise(file.handle_.Close());
    return;
  }
  if (file.keptPermissions_) Raise(file.handle_.SetPermissions(*file.keptPermissions_));
  Raise(file.handle_.Sync());
  // From here a signal leaves the work file behind rather than risk removing
  // a file of that name that is no longer this one; the next run of the
  // same result removes it.
  file.removeOnTermination_.Disarm();
  // Renamed while still open, so that a folder that refuses the rename
  // (marked append-only) is left with the work file emptied.
  Raise(file.folder_->Rename(file.workName_, file.resultName_));
  file.created_ = false;
  Raise(file.handle_.Close());
  Raise(file.folder_->Sync());
}

void DiscardFastaFile(FastaFile &file) noexcept {
  file.pending_ = 0;
  file.removeOnTermination_.Disarm();
  if (file.created_) {
    // Emptied first, through the descriptor, so that a work file that
    // cannot be removed (a folder marked append-only) stays behind empty;
    // removed while still locked, so that no other run can have taken it.
    file.handle_.Truncate();
    file.folder_->DeleteFile(file.workName_);
    file.created_ = false;
  }
  file.handle_.Close();
}

}  // namespace tw
