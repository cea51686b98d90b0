#include "platform/DirectorySearch.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/AsciiCase.h"

namespace tw {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // "*" and a tail without wildcards, as "*.seq": the name's end is the tail.
  if (!pattern.empty() && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
    const std::string_view tail = pattern.substr(1);
    return name.size() >= tail.size() && AsciiSameNoCase(name.substr(name.size() - tail.size()), tail);
  }
  // Iterative wildcard match with one backtrack point for the last "*".
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool EntryNameLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;  // names of a plate share long stems
    const unsigned char ca = AsciiUpper(a[i]);
    const unsigned char cb = AsciiUpper(b[i]);
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // std::string_view compares as unsigned bytes
}

namespace {

// The first 16 bytes of a name turned into capitals, as two numbers that
// compare as those bytes do; a shorter name is padded with 0, which no
// name holds. Names whose keys differ are in order by their keys.
struct SortKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t index = 0;
};

SortKey KeyOf(std::string_view name, std::uint32_t index) {
  SortKey key;
  key.index = index;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint64_t byte = i < name.size() ? AsciiUpper(name[i]) : 0;
    (i < 8 ? key.high : key.low) |= byte << (8 * (7 - i % 8));
  }
  return key;
}

}  // namespace

// Sorts small keys, not the entries themselves, then puts the entries in
// their order: 20,000 names of a plate sort in a fraction of the time.
void SortEntries(std::vector<DirEntry> &entries) {
  std::vector<SortKey> keys;
  keys.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    keys.push_back(KeyOf(entries[i].name, static_cast<std::uint32_t>(i)));
  }
  std::sort(keys.begin(), keys.end(), [&](const SortKey &a, const SortKey &b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return EntryNameLess(entries[a.index].name, entries[b.index].name);
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(entries.size());
  for (const SortKey &key : keys) sorted.push_back(std::move(entries[key.index]));
  entries = std::move(sorted);
}

Status FindEntries(const Directory &folder, std::string_view pattern, std::vector<DirEntry> &entries) {
  const Status status = folder.List(entries);
  std::erase_if(entries, [&](const DirEntry &e) { return !MatchesPattern(e.name, pattern); });
  return status;
}

}  // namespace tw
