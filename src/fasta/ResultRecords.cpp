#include "fasta/ResultRecords.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "fasta/Failures.h"
#include "platform/DirectorySearch.h"
#include "platform/ErrorCode.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace tw {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// Longer than any name a folder can hold (255 UTF-16 units are at most 765
// bytes of UTF-8): a longer line is no header.
constexpr std::size_t kLongestHeaderName = 1024;

// Finds the header lines in the bytes given and counts those not listed.
// A sequence holds ">" rarely: the bytes are searched for it (memchr), and
// only a ">" at the start of a line starts a header.
class HeaderCounter {
 public:
  explicit HeaderCounter(const StringList &names) : names_(names.begin(), names.end()) {}

  void Take(std::string_view bytes) {
    const char *data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
      if (inHeader_) {
        std::size_t end = i;
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        Append(bytes.substr(i, end - i));
        if (end == size) return;  // the header goes on in the next bytes
        EndHeader();
        i = end + 1;
        atLineStart_ = true;
        continue;
      }
      const void *found = std::memchr(data + i, '>', size - i);
      if (found == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char *>(found) - data);
      const bool lineStart = at == i ? atLineStart_ : (data[at - 1] == '\r' || data[at - 1] == '\n');
      i = at + 1;
      atLineStart_ = false;
      if (lineStart) {
        inHeader_ = true;
        name_.clear();
        overlong_ = false;
      }
    }
    if (!inHeader_ && size > 0) atLineStart_ = data[size - 1] == '\r' || data[size - 1] == '\n';
  }

  // Ends the last line, which may lack its line end.
  std::size_t Finish() {
    if (inHeader_) EndHeader();
    return lost_;
  }

 private:
  void Append(std::string_view piece) {
    if (overlong_) return;
    if (name_.size() + piece.size() > kLongestHeaderName) {
      overlong_ = true;
    } else {
      name_.append(piece);
    }
  }

  void EndHeader() {
    if (!overlong_ && MatchesPattern(name_, kSeqPattern) && names_.count(name_) == 0) ++lost_;
    inHeader_ = false;
  }

  std::unordered_set<std::string> names_;
  bool atLineStart_ = true;
  bool inHeader_ = false;
  bool overlong_ = false;
  std::string name_;
  std::size_t lost_ = 0;
};

std::string Records(std::size_t n) {
  return n == 1 ? "1 record whose .seq file is gone" : std::to_string(n) + " records whose .seq files are gone";
}

}  // namespace

std::size_t CountLostRecords(const Directory &folder, const std::string &resultName,
                             const StringList &names, const std::string &path) {
  EntryInfo info;
  if (!folder.Inspect(resultName, info).ok() || info.kind != EntryKind::File) return 0;
  File file;
  Status status = folder.OpenForReading(resultName, file);
  if (!status.ok()) throw EFOpenError(AbsolutePath(path), StatusText(status));
  const std::unique_ptr<char[]> block(new char[kReadBlock]);
  HeaderCounter counter(names);
  for (;;) {
    std::size_t got = 0;
    status = file.Read(block.get(), kReadBlock, got);
    if (!status.ok()) throw EFOpenError(AbsolutePath(path), StatusText(status));
    if (got == 0) break;
    counter.Take(std::string_view(block.get(), got));
  }
  return counter.Finish();
}

std::size_t CountLostRecordsIn(const std::vector<std::string_view> &pieces, const StringList &names) {
  HeaderCounter counter(names);
  for (const std::string_view piece : pieces) counter.Take(piece);
  return counter.Finish();
}

void RefuseLostRecords(const Directory &folder, const std::string &resultName,
                       const StringList &names, const std::string &path) {
  const std::size_t lost = CountLostRecords(folder, resultName, names, path);
  if (lost == 0) return;
  throw ELostRecords(resultName + " holds " + Records(lost) + ". Choose another result name, or move " +
                     resultName + " away.");
}

}  // namespace tw
