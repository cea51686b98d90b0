// A file's identity and the state of its data at one moment: enough to tell
// whether it is still the same file, unchanged, later on.
//
//   file.StateAtOpening()                => {{2049, 1835012}, 7, 1765...}
//   dir.Inspect("a.seq", info) later, after an append or a rewrite
//                                        => info.state differs
#pragma once

#include <cstdint>

#include "platform/FileId.h"

namespace tw {

struct FileState {
  FileId id;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since the epoch

  bool operator==(const FileState &) const = default;
};

}  // namespace tw
