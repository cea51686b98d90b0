#include "platform/DirectorySearch.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/Path.h"

namespace tw {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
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

void SortEntries(std::vector<DirEntry> &entries) {
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry &a, const DirEntry &b) { return EntryNameLess(a.name, b.name); });
}

// Both systems' halves list in their own order; the order users see is
// put in here.
Status Directory::List(std::vector<DirEntry> &entries) const {
  const Status status = ListStartingWith({}, entries);
  SortEntries(entries);
  return status;
}

std::vector<DirEntry> FindEntries(std::string_view folder, std::string_view pattern) {
  Directory dir;
  std::vector<DirEntry> entries;
  if (!Directory::Open(std::string(folder), dir).ok() || !FindEntries(dir, pattern, entries).ok()) return {};
  return entries;
}

Status FindEntries(const Directory &folder, std::string_view pattern, std::vector<DirEntry> &entries) {
  const Status status = folder.List(entries);
  std::erase_if(entries, [&](const DirEntry &e) { return !MatchesPattern(e.name, pattern); });
  return status;
}

std::vector<DirEntry> FindEntries(std::string_view pathPattern) {
  const std::size_t slash = pathPattern.rfind(kPathSeparator);
  if (slash == std::string_view::npos) return FindEntries(".", pathPattern);
  // The root's own separator is the folder "/".
  const std::string_view folder = slash == 0 ? pathPattern.substr(0, 1) : pathPattern.substr(0, slash);
  return FindEntries(folder, pathPattern.substr(slash + 1));
}

}  // namespace tw
