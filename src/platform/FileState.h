// A file's identity and the state of its data at one moment: enough to tell
// whether it is still the same file, unchanged, later on, as far as the
// system's times can tell (a file rewritten within the times' granularity,
// or whose modification time was set back, looks unchanged: the deletion
// compares contents too, cleanup/Fingerprint.h).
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
  // The last change of the file's data or of its entry (POSIX ctime), which
  // no program can set back; 0 on Windows. Renaming a file changes it.
  std::int64_t changedNs = 0;

  bool operator==(const FileState &) const = default;
};

}  // namespace tw
