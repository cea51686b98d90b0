#include "fasta/SeqFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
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

SeqFileRead ReadSeqFile(File &file, FastaFile &output, const std::string &path,
                        std::size_t blockSize) {
  blockSize = std::max<std::size_t>(blockSize, 1);
  const std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize]);
  if (!block) throw EOutOfMemory(AbsolutePath(path));

  LineSplitter splitter;
  OutputSink sink{output};
  FingerprintHasher hasher;
  SeqFileRead read;
  for (;;) {
    std::size_t got = 0;
    const Status status = file.Read(block.get(), blockSize, got);
    if (!status.ok()) throw EInOutError(status.code);
    if (got == 0) break;
    read.bytesRead += got;
    const void *nul = std::memchr(block.get(), '\0', got);
    hasher.Add(std::string_view(block.get(), nul != nullptr ? static_cast<const char *>(nul) - block.get() : got));
    if (!splitter.Feed(std::string_view(block.get(), got), sink)) {
      read.cutAtNul = true;
      break;
    }
  }
  splitter.Finish(sink);
  read.fingerprint = hasher.Result();
  return read;
}

}  // namespace tw
