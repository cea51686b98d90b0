#include "platform/Directory.h"

#include "platform/DirectorySearch.h"

namespace tw {

// Both systems' halves list in their own order; the order users see is
// put in here.
Status Directory::List(std::vector<DirEntry> &entries) const {
  const Status status = ListStartingWith({}, entries);
  SortEntries(entries);
  return status;
}

}  // namespace tw
