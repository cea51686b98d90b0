// The FASTA file the build run writes.
//
// The result is replaced whole or not at all. It is written into a work
// file of its folder (WorkFile.h: on Linux an unnamed one, elsewhere a
// hidden ".<result>.tidewell-" and six letters, never a "*.seq" name, never
// one taken for a result) that is the run's alone. When every byte is
// written, the result that stands at its name is compared with it
// (ResultRecords.h): one that holds anything this run did not write again
// is never replaced. Then the work file is synced, the entry at the
// result's name looked at once more (what came there since is compared in
// turn), the work file renamed over the result, checked to be what the
// result's name now leads to, and the folder synced. Until then an existing
// result keeps its bytes; a run that ends early removes its work file,
// also when a signal ends the program (Termination.h). While a run writes
// a result, a second run of the same result, in any letter case, is
// refused (ResultLock.h). Leftover work files of killed runs are removed
// once the result is in place, never by a run that is refused.
//
// After the close the result is guarded until the FastaFile goes: on
// Windows it stays open without write or delete sharing; everywhere
// FastaResultInPlace tells whether its name still leads to it.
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
// Each operation raises EInOutError with the code of the failed step;
// CloseFastaFile raises ELostRecords for a result it would not replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fasta/ResultRecords.h"
#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/ResultLock.h"
#include "platform/WorkFile.h"

namespace tw {

// The block of the window's runs.
inline constexpr std::size_t kFastaBlockSize = 128;

// The start of the name of every work file of a result: its own leftovers,
// after the program was killed, are recognised by it.
//   ".run1.fasta.tidewell-" for "run1.fasta"; a hashed form for long names
std::string WorkFilePrefix(std::string_view resultName);

enum class FastaOutput {
  File,        // the result, or the device it names
  PiecesOnly,  // nothing is created or written: the dry run's, which only
               // fingerprints the pieces, to compare them at its close
};

// The output of one run, from CreateFastaFile to its going: the three
// operations below and DiscardFastaFile are its whole use.
class FastaFile {
 public:
  FastaFile() = default;
  ~FastaFile() { Discard(); }
  FastaFile(const FastaFile &) = delete;
  FastaFile &operator=(const FastaFile &) = delete;

  void Create(const Directory &folder, const std::string &resultName, std::size_t blockSize, FastaOutput output);
  inline void WriteLine(std::string_view text);
  inline void WriteBytes(std::string_view bytes);
  void Close();
  bool ResultInPlace() const { return work_.InPlace(); }
  void Discard() noexcept;

  bool IsOpen() const { return open_; }
  // Written through, line by line: a character device.
  bool WritesThrough() const { return writeThrough_; }
  // Bytes in the block, not written yet.
  std::size_t Pending() const { return pending_; }
  // The hidden file written, in the result's folder; empty for a device
  // and for a work file without a name.
  const std::string &WorkName() const { return work_.Name(); }

 private:
  // The general paths of WriteLine and WriteBytes: bytes that fill the
  // block, or a line end on a file written through.
  void WriteLineInBlocks(std::string_view text);
  void Put(std::string_view bytes);
  // Writes the block's pending bytes; a failed block is lost.
  void WritePending();
  // The look before the rename, the rename, and what comes there meanwhile
  // compared in turn.
  void Keep(EntryInfo &compared);

  const Directory *folder_ = nullptr;  // the result's folder, open for the whole run
  std::string resultName_;             // the result's name in that folder
  std::optional<unsigned> keptPermissions_;  // of the result replaced, given to the new one
  bool open_ = false;
  bool piecesOnly_ = false;
  int failedCode_ = 0;  // a write failed: the file can never become the result
  ResultLock lock_;
  WorkFile work_;
  File device_;
  ResultPieces pieces_;
  std::unique_ptr<char[]> buffer_;
  std::size_t blockSize_ = kFastaBlockSize;
  std::size_t pending_ = 0;
  std::uint64_t written_ = 0;      // bytes the work file has been given
  std::uint64_t writtenBack_ = 0;  // of which the disk has been asked for
  bool writeThrough_ = false;
};

// Opens the output for the result `resultName` of `folder`, which must stay
// open until the file goes: refuses what CheckFastaResult refuses and a
// result another run is writing (32); creates a new work file.
// Nothing existing is changed. With FastaOutput::PiecesOnly the refusals
// are the same and nothing is created.
inline void CreateFastaFile(FastaFile &file, const Directory &folder, const std::string &resultName,
                            std::size_t blockSize = kFastaBlockSize, FastaOutput output = FastaOutput::File) {
  file.Create(folder, resultName, blockSize, output);
}

// Writes text and the line end CR LF after the bytes written before.
inline void WriteFastaLine(FastaFile &file, std::string_view text) { file.WriteLine(text); }

// Writes bytes of a line whose end comes later: a line may be written in
// pieces, WriteFastaBytes for each but the last and WriteFastaLine for the
// last (maybe empty). A line reaches a file written through at its end.
inline void WriteFastaBytes(FastaFile &file, std::string_view bytes) { file.WriteBytes(bytes); }

// Writes the pending bytes; compares an existing result with the new one
// and refuses (ELostRecords) to replace one that holds anything not written
// again; syncs the work file, looks at the result's name once more, renames
// the work file over the result, checks that the result's name leads to it
// (32 otherwise) and syncs the folder; then removes the result's leftover
// work files. When any write of the file had failed, or the result is
// refused, nothing is renamed: the work file is removed and the failure
// raised. A failure once the rename is done (the check, the close, the
// folder's sync) is raised too. With FastaOutput::PiecesOnly only the
// comparison is made.
inline void CloseFastaFile(FastaFile &file) { file.Close(); }

// After CloseFastaFile: true while the result's name still leads to the
// file this run wrote (identity and size). The clean-up asks it before
// each file it deletes.
inline bool FastaResultInPlace(const FastaFile &file) { return file.ResultInPlace(); }

// Removes a work file not kept, so that an existing result stays as it was
// and no partial output is left; lets a kept result go. A device is only
// released. Never raises.
inline void DiscardFastaFile(FastaFile &file) noexcept { file.Discard(); }

inline void FastaFile::WriteLine(std::string_view text) {
  // Most lines fit in the room left in the block: one copy, nothing written.
  if (!writeThrough_ && text.size() + 2 < blockSize_ - pending_) {
    char *at = buffer_.get() + pending_;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    pending_ += text.size() + 2;
    return;
  }
  WriteLineInBlocks(text);
}

inline void FastaFile::WriteBytes(std::string_view bytes) {
  if (bytes.size() < blockSize_ - pending_) {
    std::memcpy(buffer_.get() + pending_, bytes.data(), bytes.size());
    pending_ += bytes.size();
    return;
  }
  Put(bytes);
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
