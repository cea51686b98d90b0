// Reading a sequence file into the FASTA file.
//
// OpenSeqFile opens a sequence file for reading, with a read lock held
// while it is open. ReadSeqFile then reads the open file in fixed blocks to
// the end it has when that end is reached (never by the size it reported),
// splits the blocks into lines as they arrive (LineSplitter.h) and writes
// each line to the output as it goes: memory does not grow with the file.
// A NUL byte ends the data and the reading.
//
//   OpenSeqFile(plate, "a.seq", "/plate/a.seq", file)   ("ACGT\nGG" on disk)
//   ReadSeqFile(file, out, "/plate/a.seq")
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
#include <string>

#include "cleanup/Fingerprint.h"
#include "fasta/FastaFile.h"
#include "platform/Directory.h"
#include "platform/File.h"

namespace tw {

// The block a sequence file is read in.
inline constexpr std::size_t kSeqBlockSize = std::size_t{256} << 10;

struct SeqFileRead {
  std::uint64_t bytesRead = 0;  // up to the end of the block that held a NUL
  bool cutAtNul = false;        // a NUL ended the data: it and all after it left out
  Fingerprint fingerprint;      // of the bytes read, up to a NUL that ended them
                                // (with Fingerprinting::On)
};

// Opens the entry `name` of an open folder (a link is followed). Raises
// EFOpenError with the file's path, `path`, made absolute, and the
// system's text.
void OpenSeqFile(const Directory &folder, const std::string &name, const std::string &path,
                 File &file);

// Whether the bytes are fingerprinted as they are read: only a run that
// will delete its files needs it.
enum class Fingerprinting { On, Off };

// Called between the blocks of a long file; may raise to end the reading.
using ReadTurn = std::function<void()>;

SeqFileRead ReadSeqFile(File &file, FastaFile &output, const std::string &path,
                        std::size_t blockSize = kSeqBlockSize, Fingerprinting fingerprinting = Fingerprinting::On,
                        const ReadTurn &turn = {});

}  // namespace tw
