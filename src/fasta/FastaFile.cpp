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
// What a result passes on: its permission bits, never setuid, setgid or
// sticky.
constexpr unsigned kKeptPermissionBits = 0777;
// The disk is asked for each stretch of this many bytes as it is written,
// so that the sync before the rename waits for the last stretch only.
constexpr std::uint64_t kWriteBackStretch = std::uint64_t{8} << 20;

void Raise(const Status &status) {
  if (!status.ok()) throw EInOutError(status.code);
}

// Work files that killed runs of the same result left behind, removed once
// this run's result is in place. One that a running run holds stays, and
// so does everything when the folder cannot be listed here: the run itself
// needs none of this.
void RemoveLeftoverWorkFiles(const Directory &folder, const std::string &resultName) {
  const std::string prefix = WorkFilePrefix(resultName);
  std::vector<DirEntry> entries;
  folder.ListStartingWith(prefix, entries);
  for (const DirEntry &entry : entries) WorkFile::RemoveLeftover(folder, prefix, entry.name);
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
  if ((info.kind == EntryKind::Link || info.kind == EntryKind::CharDevice) && folder.WritesThrough(resultName)) {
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

void FastaFile::Create(const Directory &folder, const std::string &resultName, std::size_t blockSize,
                       FastaOutput output) {
  Discard();
  resultName_ = resultName;
  keptPermissions_.reset();
  piecesOnly_ = output == FastaOutput::PiecesOnly;
  failedCode_ = 0;
  written_ = 0;
  writtenBack_ = 0;
  writeThrough_ = false;
  pieces_.Reset();
  blockSize_ = std::max<std::size_t>(blockSize, 1);
  buffer_.reset(new char[blockSize_]);  // no need to clear it

  const ResultTarget target = CheckFastaResult(folder, resultName);
  folder_ = &folder;
  if (target.kind == ResultTarget::Device) {
    if (!piecesOnly_) Raise(folder.OpenDevice(resultName, device_));
    writeThrough_ = true;
    open_ = true;
    return;
  }
  if (target.kind == ResultTarget::Replace) keptPermissions_ = target.permissions;

  try {
    Raise(ResultLock::Take(folder, resultName, lock_));
    // A work file that another run holds refuses this run too (where the
    // folder could not be locked); leftovers are only looked at here.
    LeftoverWorkFiles(folder, resultName);
    if (!piecesOnly_) {
      // Never more open than the result it replaces, until it is that result.
      const unsigned permissions = keptPermissions_ ? (*keptPermissions_ & 0600) : kNewFilePermissions;
      Raise(WorkFile::Create(folder, WorkFilePrefix(resultName), resultName, permissions, work_));
    }
  } catch (...) {
    Discard();
    throw;
  }
  open_ = true;
}

void FastaFile::WritePending() {
  const std::size_t count = pending_;
  pending_ = 0;  // a failed block is lost, the file stays open
  const std::string_view block(buffer_.get(), count);
  if (!writeThrough_) pieces_.Take(block);  // a device replaces no result
  if (piecesOnly_) return;
  File &out = writeThrough_ ? device_ : work_.Output();
  const Status status = out.Write(block.data(), block.size());
  if (!status.ok()) {
    if (failedCode_ == 0) failedCode_ = status.code;
    throw EInOutError(status.code);
  }
  written_ += count;
  if (!writeThrough_ && written_ - writtenBack_ >= kWriteBackStretch) {
    out.StartWriteBack(writtenBack_, written_ - writtenBack_);
    writtenBack_ = written_;
  }
}

void FastaFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), blockSize_ - pending_);
    std::memcpy(buffer_.get() + pending_, bytes.data(), take);
    pending_ += take;
    bytes.remove_prefix(take);
    if (pending_ == blockSize_) WritePending();
  }
}

void FastaFile::WriteLineInBlocks(std::string_view text) {
  Put(text);
  Put(kLineEnd);
  if (writeThrough_ && pending_ > 0) WritePending();
}

void FastaFile::Close() {
  if (failedCode_ != 0) {
    const int code = failedCode_;
    Discard();
    throw EInOutError(code);
  }
  if (pending_ > 0) WritePending();
  if (writeThrough_) {  // a device
    open_ = false;
    Raise(device_.Close());
    return;
  }
  pieces_.Finish();
  EntryInfo compared;
  try {
    RefuseLostRecords(*folder_, resultName_, pieces_, compared);
    if (!piecesOnly_) {
      File &out = work_.Output();
      if (keptPermissions_) {
        // The owner first: a change of owner may clear permission bits.
        work_.KeepOwnerOfResult();
        Raise(out.SetPermissions(*keptPermissions_));
      }
      Raise(out.Sync());
      Keep(compared);
    }
  } catch (...) {
    Discard();  // a work file not kept is removed; a kept one is the result
    throw;
  }
  open_ = false;
  lock_.Release();
  if (!piecesOnly_) RemoveLeftoverWorkFiles(*folder_, resultName_);
}

void FastaFile::Keep(EntryInfo &compared) {
  for (int look = 0; look < kResultLooks; ++look) {
    bool changed = false;
    const Status kept = work_.Keep(compared, changed);
    if (!changed) {
      Raise(kept);
      return;
    }
    // Another entry stands at the result's name since it was compared (a
    // program put a file there, another run that could not be locked out
    // put its result there): that one is compared in turn.
    RefuseLostRecords(*folder_, resultName_, pieces_, compared);
  }
  throw EInOutError(kErrSharingViolation);
}

void FastaFile::Discard() noexcept {
  pending_ = 0;
  work_.Discard();
  device_.Close();
  lock_.Release();
  open_ = false;
}

}  // namespace tw
