#include "fasta/SeqFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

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

}  // namespace

void OpenSeqFile(const Directory &folder, const std::string &name, const std::string &path,
                 File &file) {
  const Status status = folder.OpenForReading(name, file);
  if (!status.ok()) throw EFOpenError(AbsolutePath(path), StatusText(status));
}

SeqFileRead ReadSeqFile(File &file, FastaFile &output, const std::string &path, std::size_t blockSize,
                        Fingerprinting fingerprinting, const ReadTurn &turn) {
  blockSize = std::max<std::size_t>(blockSize, 1);
  const std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize]);
  if (!block) throw EOutOfMemory(AbsolutePath(path));

  LineSplitter splitter;
  OutputSink sink{output};
  std::optional<FingerprintHasher> hasher;
  if (fingerprinting == Fingerprinting::On) hasher.emplace();
  SeqFileRead read;
  std::uint64_t sinceTurn = 0;  // bytes read since the file's start or the last turn
  for (;;) {
    if (sinceTurn >= blockSize) {
      sinceTurn = 0;
      if (turn) turn();
    }
    std::size_t got = 0;
    const Status status = file.Read(block.get(), blockSize, got);
    if (!status.ok()) throw EInOutError(status.code);
    if (got == 0) break;
    read.bytesRead += got;
    sinceTurn += got;
    std::string_view bytes(block.get(), got);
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
  }
  splitter.Finish(sink);
  if (hasher) read.fingerprint = hasher->Result();
  return read;
}

}  // namespace tw
