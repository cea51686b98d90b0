// What of an existing result a run would not write again.
//
// After a run with the delete option the result is the only copy of every
// record whose .seq file went. So an existing result is replaced only when
// all of it is written again, byte for byte, by this run.
//
// A FASTA file is cut into pieces: each begins at a ">" at the start of a
// line (the file's first byte, or a byte after LF) and runs to the next;
// the bytes before the first such ">", if any, are a piece of their own. A
// UTF-8 byte-order mark at the very start belongs to no piece: an editor's
// mark hides no record, and nothing is lost with it. A piece is known by
// the 128-bit fingerprint of its bytes (Fingerprint.h). The existing
// result's pieces must all be among the new result's, as many times as
// they occur in it (the two compared as multisets): otherwise the run is
// refused (ELostRecords), before the rename, whatever the options. The
// new result's pieces are fingerprinted as its blocks are written; the
// existing result is read once, streamed. Memory grows with the number of
// pieces of the new result (16 bytes each), never with their size.
//
// The same cut on both sides makes a .seq file in FASTA form, or a line of
// a sequence that begins with ">", a piece of the new result like any
// other: it refuses nothing that is written again.
//
//   new result ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n"; the existing one:
//     ">a.seq\r\nACGT\r\n"                     => nothing lost: replaced
//     "\xEF\xBB\xBF>b.seq\r\nGG\r\n"           => nothing lost: replaced
//     ">a.seq\r\nACGA\r\n>c.seq\r\nTT\r\n"     => 2 lost (a.seq, c.seq):
//   "r.fasta holds 2 records that this run would lose or change (a.seq,
//    c.seq). Choose another result name, or move r.fasta away."
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/Fingerprint.h"
#include "platform/Directory.h"
#include "platform/File.h"

namespace tw {

// Cuts bytes, given in order in pieces of any size, into the pieces above
// and fingerprints each; the cuts do not depend on how the bytes come.
class PieceCutter {
 public:
  // With `heads`, each piece's first line (up to kPieceHeadBytes of it) is
  // kept to name it.
  explicit PieceCutter(bool heads = false) : heads_(heads) {}

  // A piece that ended: its fingerprint; with heads, its first line, and
  // whether it is a record (begins with ">") or the bytes before the first.
  struct Piece {
    Fingerprint fingerprint;
    std::string_view head;
    bool record = false;
  };

  // Takes the next bytes, calling done(piece) for each piece they end.
  template <class Done>
  void Take(std::string_view bytes, Done &&done);
  // Ends the last piece.
  template <class Done>
  void Finish(Done &&done);

  // As if new.
  void Reset();

  static constexpr std::size_t kPieceHeadBytes = 255;
  // UTF-8's byte-order mark.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

 private:
  // The bytes before the first ">" that no byte-order mark may be: those of
  // the mark matched so far.
  std::size_t TakeByteOrderMark(std::string_view bytes);
  void Add(std::string_view bytes);
  template <class Done>
  void End(Done &&done);

  bool heads_;
  bool markDecided_ = false;
  std::size_t markMatched_ = 0;
  bool atLineStart_ = true;
  bool inPiece_ = false;
  bool record_ = false;
  bool headDone_ = false;
  std::string head_;
  FingerprintHasher hasher_;
};

// What of the existing result the new one would lose or change.
struct LostRecords {
  std::size_t count = 0;            // its pieces not among the new result's
  std::vector<std::string> names;   // the first few of them, in their order
};

// The new result's pieces, as its bytes are written.
class ResultPieces {
 public:
  void Take(std::string_view bytes) {
    cutter_.Take(bytes, [this](const PieceCutter::Piece &piece) { pieces_.push_back(piece.fingerprint); });
  }
  // Ends the last piece; nothing is taken after it.
  void Finish();
  // As if new.
  void Reset() {
    cutter_.Reset();
    pieces_.clear();
  }

  // The pieces of `old` that are not among these, read from its current
  // position to its end, or `most` bytes; a read that fails gives its
  // status.
  Status Compare(File &old, std::uint64_t most, LostRecords &lost) const;
  // The same over bytes given in pieces.
  LostRecords Compare(const std::vector<std::string_view> &old) const;

 private:
  class Matcher;

  PieceCutter cutter_;
  std::vector<Fingerprint> pieces_;  // sorted by Finish
};

// How many times an entry at the result's name is looked at, here and at
// the rename: one that changes under every look is not compared for ever.
inline constexpr int kResultLooks = 8;

// Compares the regular file `resultName` of `folder` with the new result's
// pieces; `compared` gets the entry as it was compared (Directory::Inspect,
// a link not followed), for the look before the rename. Anything but a
// regular file holds no records and is not read. A result that is this
// program's own standard output (`tidewell-cli F r > F/r.fasta`) is
// compared only as far as it went before the program's own lines. Raises ELostRecords when
// pieces would be lost, EInOutError when the file cannot be read (what it
// holds cannot be known, so it is not replaced).
void RefuseLostRecords(const Directory &folder, const std::string &resultName, const ResultPieces &pieces,
                       EntryInfo &compared);

// The message of the refusal.
//   ("r.fasta", {1, {"a.seq"}}) => "r.fasta holds 1 record that this run would lose or change (a.seq).
//                                   Choose another result name, or move r.fasta away."
std::string LostRecordsMessage(const std::string &resultName, const LostRecords &lost);

template <class Done>
void PieceCutter::Take(std::string_view bytes, Done &&done) {
  const std::size_t first = markDecided_ ? 0 : TakeByteOrderMark(bytes);
  const char *data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t start = first;  // of the bytes not yet added to the piece
  for (std::size_t i = first; i < size;) {
    // A sequence holds ">" rarely: the bytes are searched for it.
    const void *found = std::memchr(data + i, '>', size - i);
    if (found == nullptr) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char *>(found) - data);
    const bool lineStart = at == first ? atLineStart_ : data[at - 1] == '\n';
    if (lineStart) {
      Add(bytes.substr(start, at - start));
      End(done);
      record_ = true;
      start = at;
    }
    i = at + 1;
  }
  Add(bytes.substr(start));
  if (size > first) atLineStart_ = data[size - 1] == '\n';
}

template <class Done>
void PieceCutter::Finish(Done &&done) {
  if (!markDecided_) {
    // Fewer bytes than a mark, all alike: they are a piece.
    markDecided_ = true;
    Add(kByteOrderMark.substr(0, markMatched_));
  }
  End(done);
}

template <class Done>
void PieceCutter::End(Done &&done) {
  if (inPiece_) {
    Piece piece;
    piece.fingerprint = hasher_.Result();
    piece.head = head_;
    piece.record = record_;
    done(piece);
  }
  hasher_.Reset();
  inPiece_ = false;
  record_ = false;
  headDone_ = false;
  head_.clear();
}

}  // namespace tw
