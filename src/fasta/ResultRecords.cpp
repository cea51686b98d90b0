#include "fasta/ResultRecords.h"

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

// Splits the bytes given into lines and counts the headers not listed.
class HeaderCounter {
 public:
  explicit HeaderCounter(const StringList &names) : names_(names.begin(), names.end()) {}

  void Take(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (atLineStart_) {
        atLineStart_ = false;
        inHeader_ = bytes[i] == '>';
        name_.clear();
        overlong_ = false;
        if (inHeader_) ++i;
        continue;
      }
      std::size_t end = i;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      if (inHeader_ && !overlong_) {
        const std::string_view piece = bytes.substr(i, end - i);
        if (name_.size() + piece.size() > kLongestHeaderName) {
          overlong_ = true;
        } else {
          name_.append(piece);
        }
      }
      if (end == bytes.size()) return;
      EndLine();
      i = end + 1;
    }
  }

  // Ends the last line, which may lack its line end.
  std::size_t Finish() {
    if (!atLineStart_) EndLine();
    return lost_;
  }

 private:
  void EndLine() {
    if (inHeader_ && !overlong_ && MatchesPattern(name_, kSeqPattern) && names_.count(name_) == 0) ++lost_;
    atLineStart_ = true;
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

void RefuseLostRecords(const Directory &folder, const std::string &resultName,
                       const StringList &names, const std::string &path) {
  const std::size_t lost = CountLostRecords(folder, resultName, names, path);
  if (lost == 0) return;
  throw ELostRecords(resultName + " holds " + Records(lost) + ". Choose another result name, or move " +
                     resultName + " away.");
}

}  // namespace tw
