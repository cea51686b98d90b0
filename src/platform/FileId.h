// The identity of a file on the system: the device that holds it and its
// number there. Two names with the same FileId are the same file (hard
// links); a file removed and made anew under the same name gets another.
//
//   Directory::Inspect("a.seq", info)   => info.state.id == {2049, 1835012}
#pragma once

#include <cstdint>

namespace tw {

struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const FileId &) const = default;
};

}  // namespace tw
