// The FASTA file the build run writes.
//
// The result is replaced whole or not at all. It is written into a hidden
// work file of its folder (".<result>.tidewell-" and six random letters:
// never a "*.seq" name, never one taken for a result), and only when every
// byte is written and the file synced is the work file renamed over the
// result, closed, and the folder synced. Until then an existing result keeps its
// bytes; a run that ends early removes its work file, also when a signal
// ends the program (Termination.h).
//
// Output goes through a buffer of a fixed block size: the work file
// receives one write for each full block while the run goes on, and the
// rest at close. A result name that is, or links to, a character device
// (/dev/null, a terminal) is written to directly and through: each line
// reaches it as soon as its line end is in the buffer. Every line ends in
// CR LF; texts go in byte for byte. The bytes are the same whatever the
// block size.
//
//   CreateFastaFile(f, plate, "run1.fasta");
//   WriteFastaLine(f, ">a.seq");   WriteFastaLine(f, "ACGT");
//   WriteFastaBytes(f, "GG");      WriteFastaLine(f, "CC");
//   CloseFastaFile(f);   => plate/run1.fasta holds ">a.seq\r\nACGT\r\nGGCC\r\n"
//
// Each operation raises EInOutError with the code of the failed step.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/Termination.h"

namespace tw {

// The block of the window's runs.
inline constexpr std::size_t kFastaBlockSize = 128;

// The start of the name of every work file of a result: its own leftovers,
// after the program was killed, are recognised by it.
//   ".run1.fasta.tidewell-" for "run1.fasta"; a hashed form for long names
std::string WorkFilePrefix(std::string_view resultName);

struct FastaFile {
  const Directory *folder = nullptr;  // the result's folder, open for the whole run
  std::string resultName;  // the result's name in that folder
  std::string workName;    // the file written; empty when writing to a device
  bool keepPermissions = false;
  unsigned permissions = 0;  // of the result replaced, given to the new one
  bool open = false;
  bool created = false;    // the work file is ours: remove it if the run fails
  int failedCode = 0;      // a write failed: the file can never become the result
  File handle;
  std::unique_ptr<char[]> buffer;
  std::size_t blockSize = kFastaBlockSize;
  std::size_t pending = 0;
  bool writeThrough = false;
  TerminationCleanup removeOnTermination;
};

// What the result's name leads to, once every refusal has passed.
struct ResultTarget {
  enum Kind { New, Replace, Device } kind = New;  // a link is replaced like a missing file
  unsigned permissions = 0;                      // of the file replaced
};

// The refusals of CreateFastaFile that concern the result itself: an
// existing result that is read-only (5), a folder (5), not a regular file
// (5) or locked by a program writing it (32), a name that is not one entry of the folder (123).
// Changes nothing.
ResultTarget CheckFastaResult(const Directory &folder, const std::string &resultName);

// Opens the output for the result `resultName` of `folder`, which must stay
// open until the file is closed or discarded: refuses an
// existing result that is read-only (5), a folder (5), not a regular file
// (5) or locked by a program writing it (32), a name that is not one entry of the folder (123), a
// work file of the same result in use by another run (32); removes the
// result's leftover work files; creates a new work file. Nothing existing is
// changed before every refusal has passed.
void CreateFastaFile(FastaFile &file, const Directory &folder, const std::string &resultName,
                     std::size_t blockSize = kFastaBlockSize);

// The general paths of WriteFastaLine and WriteFastaBytes: bytes that fill
// the block, or a line end on a file written through.
void WriteFastaLineThroughBlocks(FastaFile &file, std::string_view text);
void WriteFastaBytesThroughBlocks(FastaFile &file, std::string_view bytes);

// Writes text and the line end CR LF after the bytes written before.
inline void WriteFastaLine(FastaFile &file, std::string_view text) {
  // Most lines fit in the room left in the block: one copy, nothing written.
  if (!file.writeThrough && text.size() + 2 < file.blockSize - file.pending) {
    char *at = file.buffer.get() + file.pending;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    file.pending += text.size() + 2;
    return;
  }
  WriteFastaLineThroughBlocks(file, text);
}

// Writes bytes of a line whose end comes later: a line may be written in
// pieces, WriteFastaBytes for each but the last and WriteFastaLine for the
// last (maybe empty). A line reaches a file written through at its end.
inline void WriteFastaBytes(FastaFile &file, std::string_view bytes) {
  if (bytes.size() < file.blockSize - file.pending) {
    std::memcpy(file.buffer.get() + file.pending, bytes.data(), bytes.size());
    file.pending += bytes.size();
    return;
  }
  WriteFastaBytesThroughBlocks(file, bytes);
}

// Writes the pending bytes, syncs the work file, renames it over the result
// and closes it, then syncs the folder. When any write of the file had
// failed, nothing is renamed: the work file is removed and the failure
// raised again. A failure once the rename is done (the close, the folder's
// sync) is raised too, with the result in place.
void CloseFastaFile(FastaFile &file);

// After a failure: removes the work file, so that an existing result stays
// as it was and no partial output is left. A device is only released.
// Never raises.
void DiscardFastaFile(FastaFile &file) noexcept;

}  // namespace tw
