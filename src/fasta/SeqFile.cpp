#include "fasta/SeqFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "fasta/Failures.h"
#include "fasta/LineSplitter.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"

namespace tw {
namespace {

struct OutputSink {
  FastaFile &output;
  void Bytes(std::string_view bytes) { WriteFastaBytes(output, bytes); }
  void Line(std::string_view rest) { WriteFastaLine(output, rest); }
};

// Lines that already end in CR LF go to the output in one piece. Not for
// an output written through, which takes each line at its end.
struct BlockSink : OutputSink {
  void Raw(std::string_view lines) { WriteFastaBytes(output, lines); }
};

// The read lock of a file opened with ReadLock::Tested; refused as its
// opening would have been.
void HoldReadLock(File &file, const std::string &path) {
  const Status status = file.HoldReadLock();
  if (status.ok()) return;
  file = File();
  throw EFOpenError(AbsolutePath(path), StatusText(status));
}

}  // namespace

void OpenSeqFile(const Directory &folder, const std::string &name, const std::string &path,
                 File &file, ReadLock lock) {
  const Status status = folder.OpenForReading(name, file, lock);
  if (!status.ok()) throw EFOpenError(AbsolutePath(path), StatusText(status));
}

SeqFileReader::SeqFileReader(std::size_t blockSize, Fingerprinting fingerprinting, ReadTurn turn)
    : blockSize_(std::max<std::size_t>(blockSize, 1)), fingerprinting_(fingerprinting), turn_(std::move(turn)) {}

void SeqFileReader::Open(const Directory &folder, const std::string &name, const std::string &path,
                         File &file) const {
  OpenSeqFile(folder, name, path, file, ReadLock::Tested);
  if (file.Size() >= blockSize_) HoldReadLock(file, path);
}

namespace {

// What a reader needs for one file.
struct Reading {
  File &file;
  const std::string &path;
  char *block;
  std::size_t blockSize;
  bool fingerprinting;
  const ReadTurn &turn;
};

template <class Sink>
ReadExtent Stream(const Reading &r, Sink sink) {
  LineSplitter splitter;
  std::optional<FingerprintHasher> hasher;
  if (r.fingerprinting) hasher.emplace();
  const std::uint64_t size = r.file.Size();
  ReadExtent read;
  std::uint64_t sinceTurn = 0;  // bytes read since the file's start or the last turn
  for (;;) {
    if (sinceTurn >= r.blockSize) {
      sinceTurn = 0;
      if (r.turn) r.turn();
    }
    if (read.bytesRead > 0) HoldReadLock(r.file, r.path);  // more than one read after all
    std::size_t got = 0;
    const Status status = r.file.Read(r.block, r.blockSize, got);
    if (!status.ok()) throw EInOutError(status.code);
    if (got == 0) break;
    read.bytesRead += got;
    sinceTurn += got;
    std::string_view bytes(r.block, got);
    const bool ended = !splitter.Feed(bytes, sink);
    if (hasher) {
      // Only what went in: up to the NUL that ended the data.
      if (ended) bytes = bytes.substr(0, bytes.find('\0'));
      hasher->Add(bytes);
    }
    if (ended) {
      read.cutAtNul = true;
      break;
    }
    // Room was left and the file's size is reached: that is its end.
    if (got < r.blockSize && read.bytesRead == size) break;
  }
  splitter.Finish(sink);
  if (hasher) read.fingerprint = hasher->Result();
  return read;
}

}  // namespace

ReadExtent SeqFileReader::Read(File &file, FastaFile &output, const std::string &path) {
  if (!block_) {
    block_.reset(new (std::nothrow) char[blockSize_]);
    if (!block_) throw EOutOfMemory(AbsolutePath(path));
  }
  const Reading reading{file, path, block_.get(), blockSize_, fingerprinting_ == Fingerprinting::On, turn_};
  if (output.WritesThrough()) return Stream(reading, OutputSink{output});
  return Stream(reading, BlockSink{{output}});
}

ReadExtent ReadSeqFile(File &file, FastaFile &output, const std::string &path, std::size_t blockSize,
                        Fingerprinting fingerprinting, const ReadTurn &turn) {
  SeqFileReader reader(blockSize, fingerprinting, turn);
  return reader.Read(file, output, path);
}

}  // namespace tw
