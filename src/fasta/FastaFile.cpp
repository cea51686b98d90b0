#include "fasta/FastaFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fasta/Failures.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"
#include "platform/UniqueName.h"
#include "platform/WorkFile.h"

namespace tw {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kWorkMark = ".tidewell-";
constexpr unsigned kNewFilePermissions = 0666;  // less the umask, as for any new file
// What a result passes on: its permission bits, never setuid, setgid or
// sticky.
constexpr unsigned kKeptPermissionBits = 0777;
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

// Work files that a killed run of the same result left behind are removed;
// one that a running run holds (locked) refuses this run, as the sharing
// violation, before anything is changed. A folder that cannot be listed
// here keeps its leftovers: the run itself needs none of this.
void RemoveLeftoverWorkFiles(const Directory &folder, const std::string &resultName) {
  const std::string prefix = WorkFilePrefix(resultName);
  for (const std::string &name : LeftoverWorkFiles(folder, resultName)) {
    WorkFile::RemoveLeftover(folder, prefix, name);
  }
}

}  // namespace

std::vector<std::string> LeftoverWorkFiles(const Directory &folder, const std::string &resultName) {
  const std::string prefix = WorkFilePrefix(resultName);
  std::vector<DirEntry> entries;
  folder.ListStartingWith(prefix, entries);
  std::vector<std::string> leftovers;
  for (const DirEntry &entry : entries) {
    bool isLeftover = false;
    Raise(WorkFile::CheckLeftover(folder, prefix, entry.name, isLeftover));
    if (isLeftover) leftovers.push_back(entry.name);
  }
  return leftovers;
}

std::string WorkFilePrefix(std::string_view resultName) {
  std::string prefix = ".";
  prefix.append(resultName);
  prefix.append(kWorkMark);
  // Room for the letters and the mark of a work file not locked yet.
  if (PathLength(prefix) + kUniqueLetters + 1 <= MaxNameLength()) return prefix;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(resultName)));
  return std::string(kWorkMark) + hash + "-";
}

ResultTarget CheckFastaResult(const Directory &folder, const std::string &resultName) {
  // The result is an entry of the chosen folder: a name that would lead into
  // another folder is one the folder cannot hold.
  if (!IsPlainName(resultName)) throw EInOutError(kErrInvalidName);
  EntryInfo info;
  Raise(folder.Inspect(resultName, info));
  // Only the null device is written through, also at the end of a link;
  // a link to any other device (a terminal, the kernel's log) is replaced.
  if ((info.kind == EntryKind::Link || info.kind == EntryKind::CharDevice) &&
      WorkFile::IsWrittenThrough(folder, resultName)) {
    return {ResultTarget::Device, 0};
  }
  switch (info.kind) {
    case EntryKind::Folder:
    case EntryKind::CharDevice:  // another device itself, not a link to it
    case EntryKind::Other:       // a FIFO, a socket, a block device
      throw EInOutError(kErrAccessDenied);
    case EntryKind::File:
      if (info.ReadOnly()) throw EInOutError(kErrAccessDenied);
      Raise(folder.CheckNotLocked(resultName));
      return {ResultTarget::Replace, info.permissions & kKeptPermissionBits};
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

  Raise(WorkFile::Lock(folder, resultName));
  file.locked_ = true;
  file.workPrefix_ = WorkFilePrefix(resultName);
  try {
    RemoveLeftoverWorkFiles(folder, resultName);
    // Never more open than the result it replaces, until it is that result.
    const unsigned permissions = file.keptPermissions_ ? (*file.keptPermissions_ & 0600) : kNewFilePermissions;
    Raise(WorkFile::Create(folder, file.workPrefix_, permissions, file.handle_, file.workName_));
  } catch (...) {
    DiscardFastaFile(file);
    throw;
  }
  file.created_ = true;
  if (!file.workName_.empty()) file.removeOnTermination_.Arm(folder, file.workName_);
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
  if (file.keptPermissions_) {
    // The owner first: a change of owner may clear permission bits.
    WorkFile::KeepOwner(*file.folder_, file.handle_, file.resultName_);
    Raise(file.handle_.SetPermissions(*file.keptPermissions_));
  }
  Raise(file.handle_.Sync());
  // From here a signal leaves the work file behind rather than risk removing
  // a file of that name that is no longer this one; the next run of the
  // same result removes it.
  file.removeOnTermination_.Disarm();
  // Renamed while still open, so that a folder that refuses the rename
  // (marked append-only) is left with the work file emptied.
  bool renamed = false;
  const Status kept =
      WorkFile::Keep(*file.folder_, file.handle_, file.workPrefix_, file.workName_, file.resultName_, renamed);
  // Once renamed it is no longer the run's to empty or remove, whatever
  // the check after the rename found.
  if (renamed) file.created_ = false;
  Raise(kept);
  WorkFile::Unlock(*file.folder_, file.resultName_);
  file.locked_ = false;
  Raise(file.handle_.Close());
  Raise(file.folder_->Sync());
}

bool FastaResultInPlace(const FastaFile &) { return true; }

void DiscardFastaFile(FastaFile &file) noexcept {
  file.pending_ = 0;
  file.removeOnTermination_.Disarm();
  if (file.created_) {
    WorkFile::Discard(*file.folder_, file.handle_, file.workName_);
    file.created_ = false;
  }
  file.handle_.Close();
  if (file.locked_) {
    WorkFile::Unlock(*file.folder_, file.resultName_);
    file.locked_ = false;
  }
}

}  // namespace tw
