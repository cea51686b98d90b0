#include "fasta/FileList.h"

#include "platform/DirectorySearch.h"
#include "platform/Path.h"

namespace tw {

std::string SeqListingPattern(std::string_view folder) { return JoinPath(folder, kSeqPattern); }

void FindFilesToList(std::string_view pathPattern, StringList &list) {
  for (DirEntry &entry : FindEntries(pathPattern)) list.push_back(std::move(entry.name));
}

Status FindFilesToList(const Directory &folder, std::string_view pattern, StringList &list) {
  std::vector<DirEntry> entries;
  const Status status = FindEntries(folder, pattern, entries);
  if (!status.ok()) return status;
  for (DirEntry &entry : entries) list.push_back(std::move(entry.name));
  return status;
}

void LoadSeqFileList(std::string_view folder, StringList &list) {
  list.clear();
  for (DirEntry &entry : FindEntries(folder, kSeqPattern)) list.push_back(std::move(entry.name));
}

Status LoadSeqFileList(const Directory &folder, StringList &list) {
  list.clear();
  return FindFilesToList(folder, kSeqPattern, list);
}

}  // namespace tw
