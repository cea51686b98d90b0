// Reading a sequence file into the FASTA file.
//
// OpenSeqFile opens a sequence file for reading, with a read lock held
// while it is open; a file another program holds write-locked is refused.
// A SeqFileReader opens the files of a run in the same way, except that a
// file it will read in one read only has another program's write lock
// tested, and holds its own read lock only if a second read follows after
// all: held around a single read call, the lock would cost the system about
// as much as that read and guard only the instant of the call. It then reads
// the open file in fixed blocks to the end it has when that end is reached,
// splits the blocks into lines as they arrive (LineSplitter.h) and writes
// each line to the output as it goes: memory does not grow with the file. A
// NUL byte ends the data and the reading. The end is where a read finds
// nothing more, or where a read that was given room for more stops at
// exactly the size the file had when it was opened: a file that reported
// its size needs no read to learn that it has ended; one whose size was 0
// or is wrong by now (/proc, a file written meanwhile) is read until a read
// finds nothing.
//
//   OpenSeqFile(plate, "a.seq", "/plate/a.seq", file)   ("ACGT\nGG" on disk)
//   SeqFileReader reader;
//   reader.Read(file, out, "/plate/a.seq")   (one read of the file)
//       => out gets "ACGT\r\nGG\r\n"; {bytesRead 7, cutAtNul false,
//          fingerprint Fingerprint::Of("ACGT\nGG")}
//   OpenSeqFile(plate, "sub.seq", "/plate/sub.seq", file)
//       => EFOpenError "Cannot open file \"/plate/sub.seq\". Is a directory"
//
// A read that fails raises EInOutError with its code, after the lines
// before it went to the output; a write that fails raises the output's
// EInOutError. No memory for the block raises EOutOfMemory naming the file
// (path, made absolute).
//
// Inside a long file the caller gets a turn (`turn`) before each read once
// a whole block has been read since the file's start or the last turn: a
// window repaints and answers the system there, and a stop raised from it
// ends the reading. A file of one block gets none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cleanup/FilesRead.h"
#include "fasta/FastaFile.h"
#include "platform/Directory.h"
#include "platform/File.h"

namespace tw {

// The block a sequence file is read in.
inline constexpr std::size_t kSeqBlockSize = std::size_t{256} << 10;

// Opens the entry `name` of an open folder (a link is followed). Raises
// EFOpenError with the file's path, `path`, made absolute, and the
// system's text.
void OpenSeqFile(const Directory &folder, const std::string &name, const std::string &path,
                 File &file, ReadLock lock = ReadLock::Held);

// Whether the bytes are fingerprinted as they are read: only a run that
// will delete its files needs it.
enum class Fingerprinting { On, Off };

// Called between the blocks of a long file; may raise to end the reading.
using ReadTurn = std::function<void()>;

// Reads the files of a run, one after the other, through one block.
class SeqFileReader {
 public:
  explicit SeqFileReader(std::size_t blockSize = kSeqBlockSize,
                         Fingerprinting fingerprinting = Fingerprinting::On, ReadTurn turn = {});
  SeqFileReader(const SeqFileReader &) = delete;
  SeqFileReader &operator=(const SeqFileReader &) = delete;

  // OpenSeqFile for this reader: the read lock held from the opening only
  // for a file larger than one read.
  void Open(const Directory &folder, const std::string &name, const std::string &path, File &file) const;

  // Reads the open file from its current position to its end into output;
  // `path` names it in messages.
  ReadExtent Read(File &file, FastaFile &output, const std::string &path);

 private:
  std::size_t blockSize_;
  Fingerprinting fingerprinting_;
  ReadTurn turn_;
  std::unique_ptr<char[]> block_;  // taken at the first file
};

// One file through a reader of its own.
ReadExtent ReadSeqFile(File &file, FastaFile &output, const std::string &path,
                        std::size_t blockSize = kSeqBlockSize, Fingerprinting fingerprinting = Fingerprinting::On,
                        const ReadTurn &turn = {});

}  // namespace tw
