/*
 * Accepts a drop only when it is exactly one non-empty item that the isFolder callback accepts. It
 * returns that item with its trailing folder separators removed, never cutting into a root.
 */
#include "app/FolderDrop.h"

#include <string_view>

#include "app/FolderSeparators.h"

namespace tw {
namespace {

// "/", or a drive's root, "C:\".
bool IsRoot(std::string_view path) {
  // Any one-byte path counts as a root, so "/" is kept, and a one-letter name has nothing to strip
  // anyway.
  if (path.size() == 1) return true;
#ifdef _WIN32
  if (path.size() == 3 && path[1] == ':') return true;
#endif
  return false;
}

}  // namespace

std::optional<std::string> DroppedFolder(const std::vector<std::string> &items,
                                         const std::function<bool(const std::string &)> &isFolder) {
  if (items.size() != 1 || items[0].empty() || !isFolder(items[0])) return std::nullopt;
  std::string folder = items[0];
  // "/data/plate//" becomes "/data/plate". On Windows, "C:\" stops at three bytes and keeps its
  // separator.
  while (!IsRoot(folder) && kFolderSeparators.find(folder.back()) != std::string_view::npos)
    folder.pop_back();
  return folder;
}

}  // namespace tw
