/*
 * Joins folder and name paths for messages with the system's separator, without looking anything
 * up.
 */
#include "platform/Path.h"

namespace tw {

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  path.push_back(kPathSeparator);
  path.append(name);
  return path;
}

std::string EntryPath(std::string_view absoluteFolder, std::string_view name) {
  // A folder already ending in a separator, as "/" does, gets none added.
  if (!absoluteFolder.empty() && absoluteFolder.back() == kPathSeparator) {
    return std::string(absoluteFolder) + std::string(name);
  }
  return JoinPath(absoluteFolder, name);
}

}  // namespace tw
