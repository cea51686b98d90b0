/*
 * Path limits and absolute paths on POSIX, worked out from the text alone. A relative path is
 * joined to the current folder and then folded. Links are never resolved, so ".." drops whatever
 * part came before it in the text.
 */
#include "platform/posix/Path.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Path.h"

namespace tw {

std::size_t MaxPathLength() { return PATH_MAX - 1; }  // PATH_MAX counts the NUL
std::size_t MaxNameLength() { return NAME_MAX; }
// Length in bytes, the unit that PATH_MAX and NAME_MAX count.
std::size_t PathLength(std::string_view text) { return text.size(); }

bool IsPlainName(std::string_view name) { return name.find(kPathSeparator) == std::string_view::npos; }

std::string FoldAbsolutePath(std::string_view absolute) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The <= lets the text after the last separator count as a part; a trailing separator leaves an
  // empty part, which is skipped.
  while (start <= absolute.size()) {
    std::size_t end = absolute.find(kPathSeparator, start);
    if (end == std::string_view::npos) end = absolute.size();
    const std::string_view part = absolute.substr(start, end - start);
    if (part == "..") {
      // ".." at the root stays at the root: "/../a" folds to "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string folded;
  for (const std::string_view part : parts) {
    folded.push_back(kPathSeparator);
    folded.append(part);
  }
  // When no parts are left, the result is the root "/".
  if (folded.empty()) folded.push_back(kPathSeparator);
  return folded;
}

std::string AbsolutePath(std::string_view path) {
  if (!path.empty() && path.front() == kPathSeparator) return FoldAbsolutePath(path);
  std::string cwd;
  // getcwd with a null buffer allocates the text, which is freed here; if it fails, cwd stays
  // empty.
  if (char *dir = ::getcwd(nullptr, 0)) {
    cwd = dir;
    ::free(dir);
  }
  return FoldAbsolutePath(JoinPath(cwd, path));
}

}  // namespace tw
