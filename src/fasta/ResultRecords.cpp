/*
 * Cuts the new and the existing result into pieces the same way and checks that each piece of the
 * existing one has a match among the new one's. ResultPieces collects the new result's
 * fingerprints as bytes are written, and Finish sorts them. Compare's binary search needs that
 * order, so Compare must come after Finish. Compare streams the old bytes through a fresh cutter
 * that keeps heads. A Matcher uses each new fingerprint at most once, counts the pieces left over
 * and names the first three. RefuseLostRecords turns a nonzero count into ELostRecords.
 */
#include "fasta/ResultRecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "fasta/Failures.h"
#include "platform/ErrorCode.h"
#include "platform/StandardStreams.h"

namespace tw {
namespace {

// What stands for names a refusal does not show, and for the end of a name
// cut at its length limit.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// Names a refusal shows before "…".
constexpr std::size_t kNamesShown = 3;

std::string NameOf(const PieceCutter::Piece &piece) {
  if (!piece.record) return "the text before its first record";
  std::string name(piece.head.substr(1));
  // A head cut at its length limit may end inside a character.
  if (piece.head.size() >= PieceCutter::kPieceHeadBytes) {
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
    // Trailing continuation bytes were stripped above; a lead byte (0xC0 and up) left last goes
    // with them, so a cut "\xE2\x80" leaves nothing of its character.
    if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
    name += kEllipsis;
  }
  return name;
}

}  // namespace

std::size_t PieceCutter::TakeByteOrderMark(std::string_view bytes) {
  std::size_t i = 0;
  // The mark may be split over calls: markMatched_ carries how far it matched, and matching stops
  // at the first byte that differs.
  while (i < bytes.size() && markMatched_ < kByteOrderMark.size() && bytes[i] == kByteOrderMark[markMatched_]) {
    ++i;
    ++markMatched_;
  }
  // A block that ends inside a partial match takes neither branch: the next Take or Finish
  // decides.
  if (markMatched_ == kByteOrderMark.size()) {
    markDecided_ = true;  // a mark: it belongs to no piece
  } else if (i < bytes.size()) {
    // No mark: the bytes taken for one are the first piece's.
    markDecided_ = true;
    // E.g. "\xEF\xBB>": two bytes match and '>' differs, so "\xEF\xBB" opens the first piece, and
    // atLineStart_ turns false so that '>' starts no record.
    Add(kByteOrderMark.substr(0, markMatched_));
    atLineStart_ = markMatched_ == 0;
  }
  return i;
}

void PieceCutter::Reset() {
  markDecided_ = false;
  markMatched_ = 0;
  atLineStart_ = true;
  inPiece_ = false;
  record_ = false;
  headDone_ = false;
  head_.clear();
  hasher_.Reset();
}

void PieceCutter::Add(std::string_view bytes) {
  if (bytes.empty()) return;
  inPiece_ = true;
  hasher_.Add(bytes);
  if (!heads_ || headDone_) return;
  // The head stops at the first CR or LF; head_ keeps the '>', which NameOf drops.
  const std::size_t end = bytes.find_first_of("\r\n");
  const std::string_view line = bytes.substr(0, end);
  const std::size_t room = kPieceHeadBytes - head_.size();
  head_.append(line.substr(0, room));
  // Once the line has ended or 255 bytes are kept, the piece's later bytes are only hashed.
  headDone_ = end != std::string_view::npos || line.size() >= room;
}

// Finds the old pieces among the new ones, each new one used once.
class ResultPieces::Matcher {
 public:
  explicit Matcher(const std::vector<Fingerprint> &pieces) : pieces_(pieces), used_(pieces.size()) {}

  void operator()(const PieceCutter::Piece &piece) {
    // Equal fingerprints sit together in the sorted list, and the first unused one is taken: if
    // the new result holds X twice and the old one three times, the third X is lost.
    auto at = std::lower_bound(pieces_.begin(), pieces_.end(), piece.fingerprint);
    for (; at != pieces_.end() && *at == piece.fingerprint; ++at) {
      const auto index = static_cast<std::size_t>(at - pieces_.begin());
      if (!used_[index]) {
        used_[index] = true;
        return;
      }
    }
    ++lost_.count;
    if (lost_.names.size() < kNamesShown) lost_.names.push_back(NameOf(piece));
  }

  LostRecords &Lost() { return lost_; }

 private:
  const std::vector<Fingerprint> &pieces_;
  std::vector<bool> used_;
  LostRecords lost_;
};

void ResultPieces::Finish() {
  cutter_.Finish([this](const PieceCutter::Piece &piece) { pieces_.push_back(piece.fingerprint); });
  std::sort(pieces_.begin(), pieces_.end());
}

Status ResultPieces::Compare(File &old, std::uint64_t most, LostRecords &lost) const {
  const std::unique_ptr<char[]> block(new char[kReadBlock]);
  PieceCutter cutter(true);
  Matcher matcher(pieces_);
  while (most > 0) {
    std::size_t got = 0;
    // Each read asks for at most 1 MiB, never more than `most` still allows; a read of zero bytes
    // ends the comparison.
    const Status status = old.Read(block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, most)), got);
    if (!status.ok()) return status;
    if (got == 0) break;
    most -= got;
    cutter.Take(std::string_view(block.get(), got), matcher);
  }
  cutter.Finish(matcher);
  lost = std::move(matcher.Lost());
  return Status::Ok();
}

LostRecords ResultPieces::Compare(const std::vector<std::string_view> &old) const {
  PieceCutter cutter(true);
  Matcher matcher(pieces_);
  for (const std::string_view bytes : old) cutter.Take(bytes, matcher);
  cutter.Finish(matcher);
  return std::move(matcher.Lost());
}

void RefuseLostRecords(const Directory &folder, const std::string &resultName, const ResultPieces &pieces,
                       EntryInfo &compared) {
  for (int look = 0; look < kResultLooks; ++look) {
    Status status = folder.Inspect(resultName, compared);
    if (!status.ok()) throw EInOutError(status.code);
    // Anything but a regular file returns without a refusal, leaving in `compared` what Inspect
    // saw.
    if (compared.kind != EntryKind::File) return;
    File file;
    status = folder.OpenForReading(resultName, file);
    if (!status.ok()) throw EInOutError(status.code);
    // Changed between the look and the opening: looked at again.
    if (file.StateAtOpening() != compared.state) continue;
    LostRecords lost;
    // Without a known start of this program's own output, UINT64_MAX lets the reading run to the
    // file's end.
    status = pieces.Compare(file, OwnOutputStart(compared.state.id).value_or(UINT64_MAX), lost);
    if (!status.ok()) throw EInOutError(status.code);
    if (lost.count > 0) throw ELostRecords(LostRecordsMessage(resultName, lost));
    return;
  }
  // Every look found the entry changed by its opening.
  throw EInOutError(kErrSharingViolation);
}

std::string LostRecordsMessage(const std::string &resultName, const LostRecords &lost) {
  std::string names;
  for (const std::string &name : lost.names) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  // E.g. 5 lost with 3 names gives "a, b, c, …".
  if (lost.count > lost.names.size()) {
    names += ", ";
    names += kEllipsis;
  }
  const std::string records = lost.count == 1 ? "1 record" : std::to_string(lost.count) + " records";
  return resultName + " holds " + records + " that this run would lose or change (" + names +
         "). Choose another result name, or move " + resultName + " away.";
}

}  // namespace tw
