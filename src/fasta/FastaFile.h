// The FASTA file the build run writes.
//
// The result is replaced whole or not at all. It is written into a work
// file of its folder (WorkFile.h: on Linux an unnamed one, elsewhere a
// hidden ".<result>.tidewell-" and six random letters, never a "*.seq"
// name, never one taken for a result) that is the run's alone. Only when
// every byte is written and the file synced is the work file renamed over
// the result, checked to be what the result's name now leads to, closed,
// and the folder synced. Until then an existing result keeps its bytes; a
// run that ends early removes its work file, also when a signal ends the
// program (Termination.h). While a run writes a result, a second run of the
// same result is refused.
//
// The new result keeps of the one it replaces the permission bits 0777
// (never setuid, setgid or sticky) and, as far as the user running may,
// its owner and group; the work file is never more open than the result.
//
// Output goes through a buffer of a fixed block size: the work file
// receives one write for each full block while the run goes on, and the
// rest at close. A result name that is the null device, or a link to it,
// (on Windows a device name: NUL, CON) is written to directly and through:
// each line reaches it as soon as its line end is in the buffer. A link
// to anything else is replaced, never followed. Every line ends in CR LF;
// texts go in byte for byte. The bytes are the same whatever the block
// size.
//
//   CreateFastaFile(f, plate, "run1.fasta");
//   WriteFastaLine(f, ">a.seq");   WriteFastaLine(f, "ACGT");
//   WriteFastaBytes(f, "GG");      WriteFastaLine(f, "CC");
//   CloseFastaFile(f);   => plate/run1.fasta holds ">a.seq\r\nACGT\r\nGGCC\r\n"
//
// Each operation raises EInOutError with the code of the failed step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

class FastaFile;

// Opens the output for the result `resultName` of `folder`, which must stay
// open until the file is closed or discarded: refuses an
// existing result that is read-only (5), a folder (5), not a regular file
// nor the null device (5) or locked by a program writing it (32), a name
// that is not one entry of the folder (123), a result another run is
// writing (32); removes the result's leftover work files; creates a new
// work file. Nothing existing is changed before every refusal has passed.
void CreateFastaFile(FastaFile &file, const Directory &folder, const std::string &resultName,
                     std::size_t blockSize = kFastaBlockSize);

// Writes text and the line end CR LF after the bytes written before.
void WriteFastaLine(FastaFile &file, std::string_view text);

// Writes bytes of a line whose end comes later: a line may be written in
// pieces, WriteFastaBytes for each but the last and WriteFastaLine for the
// last (maybe empty). A line reaches a file written through at its end.
void WriteFastaBytes(FastaFile &file, std::string_view bytes);

// Writes the pending bytes, syncs the work file, renames it over the result,
// checks that the result's name leads to it (32 otherwise) and closes it,
// then syncs the folder. When any write of the file had failed, nothing is
// renamed: the work file is removed and the failure raised again. A failure
// once the rename is done (the check, the close, the folder's sync) is
// raised too.
void CloseFastaFile(FastaFile &file);

// After CloseFastaFile: true while the result's name still leads to the
// file this run wrote, unchanged (identity and size); on Windows the result
// is held open, without write or delete sharing, until the file is
// released. The clean-up asks it before each file it deletes.
bool FastaResultInPlace(const FastaFile &file);

// After a failure: removes the work file, so that an existing result stays
// as it was and no partial output is left. A device is only released.
// Never raises.
void DiscardFastaFile(FastaFile &file) noexcept;

// The output of one run, from CreateFastaFile to CloseFastaFile or
// DiscardFastaFile; only those operations change it.
class FastaFile {
 public:
  FastaFile() = default;
  FastaFile(const FastaFile &) = delete;
  FastaFile &operator=(const FastaFile &) = delete;

  bool IsOpen() const { return handle_.IsOpen(); }
  // Written through, line by line: a character device.
  bool WritesThrough() const { return writeThrough_; }
  // Bytes in the block, not written yet.
  std::size_t Pending() const { return pending_; }
  // The hidden file written, in the result's folder; empty for a device
  // and for a work file without a name.
  const std::string &WorkName() const { return workName_; }

 private:
  friend void CreateFastaFile(FastaFile &, const Directory &, const std::string &, std::size_t);
  friend void WriteFastaLine(FastaFile &, std::string_view);
  friend void WriteFastaBytes(FastaFile &, std::string_view);
  friend void CloseFastaFile(FastaFile &);
  friend void DiscardFastaFile(FastaFile &) noexcept;
  friend struct FastaFileBlocks;

  const Directory *folder_ = nullptr;  // the result's folder, open for the whole run
  std::string resultName_;             // the result's name in that folder
  std::string workPrefix_;
  std::string workName_;
  std::optional<unsigned> keptPermissions_;  // of the result replaced, given to the new one
  bool created_ = false;  // the work file is ours: remove it if the run fails
  bool locked_ = false;   // the result is marked as this run's
  int failedCode_ = 0;    // a write failed: the file can never become the result
  File handle_;
  std::unique_ptr<char[]> buffer_;
  std::size_t blockSize_ = kFastaBlockSize;
  std::size_t pending_ = 0;
  std::uint64_t written_ = 0;         // bytes the work file has been given
  std::uint64_t writtenBack_ = 0;     // of which the disk has been asked for
  bool writeThrough_ = false;
  TerminationCleanup removeOnTermination_;
};

// The general paths of WriteFastaLine and WriteFastaBytes: bytes that fill
// the block, or a line end on a file written through.
struct FastaFileBlocks {
  static void WriteLine(FastaFile &file, std::string_view text);
  // Puts bytes into the block, writing each block as it fills.
  static void Put(FastaFile &file, std::string_view bytes);
  // Writes the block's pending bytes; a failed block is lost.
  static void WritePending(FastaFile &file);
};

inline void WriteFastaLine(FastaFile &file, std::string_view text) {
  // Most lines fit in the room left in the block: one copy, nothing written.
  if (!file.writeThrough_ && text.size() + 2 < file.blockSize_ - file.pending_) {
    char *at = file.buffer_.get() + file.pending_;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    file.pending_ += text.size() + 2;
    return;
  }
  FastaFileBlocks::WriteLine(file, text);
}

inline void WriteFastaBytes(FastaFile &file, std::string_view bytes) {
  if (bytes.size() < file.blockSize_ - file.pending_) {
    std::memcpy(file.buffer_.get() + file.pending_, bytes.data(), bytes.size());
    file.pending_ += bytes.size();
    return;
  }
  FastaFileBlocks::Put(file, bytes);
}

// What the result's name leads to, once every refusal has passed.
struct ResultTarget {
  enum Kind { New, Replace, Device } kind = New;  // a link is replaced like a missing file
  unsigned permissions = 0;                      // of the file replaced, 0777 of them
};

// The refusals of CreateFastaFile that concern the result itself: an
// existing result that is read-only (5), a folder (5), not a regular file
// nor the null device (5) or locked by a program writing it (32), a name
// that is not one entry of the folder (123). Changes nothing.
ResultTarget CheckFastaResult(const Directory &folder, const std::string &resultName);

// The leftover work files of the result `resultName` that a run would
// remove (WorkFile.h); raises EInOutError(32) when another run holds one.
// Changes nothing.
std::vector<std::string> LeftoverWorkFiles(const Directory &folder, const std::string &resultName);

}  // namespace tw
