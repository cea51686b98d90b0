#include "fasta/SeqFile.h"

#include <new>

#include "fasta/Failures.h"
#include "platform/ErrorCode.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace tw {
namespace {

void Raise(const Status &status) {
  if (!status.ok()) throw EInOutError(status.code);
}

SeqFileRead ReadInto(File &file, LineList &lines) {
  FileState before;
  Raise(file.State(before));
  const std::uint64_t size = before.size;
  char *room = nullptr;
  try {
    room = lines.Prepare(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc &) {
    throw EInOutError(kErrNotEnoughMemory);
  }
  Raise(file.ReadExactly(room, static_cast<std::size_t>(size)));
  lines.SplitPrepared(static_cast<std::size_t>(size));
  SeqFileRead read;
  Raise(file.State(read.state));
  read.whole = !lines.cutAtNul() && read.state == before && read.state.size == size;
  file.Close();  // a read-only descriptor has nothing left to lose
  return read;
}

}  // namespace

void ReadSeqFile(const std::string &path, LineList &lines) {
  File file;
  const Status status = OpenForReading(path, file);
  if (!status.ok()) throw EFOpenError(AbsolutePath(path), StatusText(status));
  ReadInto(file, lines);
}

SeqFileRead ReadSeqFile(const Directory &folder, const std::string &name,
                        const std::string &fullPath, LineList &lines) {
  File file;
  const Status status = folder.OpenForReading(name, file);
  if (!status.ok()) throw EFOpenError(fullPath, StatusText(status));
  return ReadInto(file, lines);
}

}  // namespace tw
