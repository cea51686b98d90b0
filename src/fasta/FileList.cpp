/*
 * Fills a string list with the names of a folder's entries that match a pattern. LoadSeqFileList
 * empties the list first and uses the .seq pattern.
 */
#include "fasta/FileList.h"

#include <utility>

#include "platform/DirectorySearch.h"

namespace tw {

Status FindFilesToList(const Directory &folder, std::string_view pattern, StringList &list) {
  std::vector<DirEntry> entries;
  const Status status = FindEntries(folder, pattern, entries);
  // A failed search returns before anything is appended, so the list keeps only what it held
  // before.
  if (!status.ok()) return status;
  for (DirEntry &entry : entries) list.push_back(std::move(entry.name));
  return status;
}

Status LoadSeqFileList(const Directory &folder, StringList &list) {
  list.clear();
  return FindFilesToList(folder, kSeqPattern, list);
}

}  // namespace tw
