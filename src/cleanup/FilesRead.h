// The files a run read from its folder, as they were when read: what the
// deletion may take from that folder itself.
//
// A file may go only when it is one the run read, its whole data went into
// the result (no NUL byte cut it short, and what was read is the size it
// had when opened), and it is still the same file in the same state
// (device, inode, size, modification time).
//
//   FilesRead read;
//   read.Add("a.seq", stateWhenRead, {.cutAtNul = false, .readAll = true});
//   read.Check("a.seq", stateNow)   => KeepReason::None (it may go)
//   read.Check("b.seq", anyState)   => KeepReason::ArrivedDuringRun
//   after an append to a.seq        => KeepReason::ChangedSinceRead
//   read.Add("n.seq", s, {.cutAtNul = true, ...}), Check("n.seq", s)
//                                   => KeepReason::CutAtNul
#pragma once

#include <string>
#include <unordered_map>

#include "platform/FileState.h"

namespace tw {

enum class KeepReason { None, ChangedSinceRead, ArrivedDuringRun, CutAtNul };

// How much of a file went into the result.
struct ReadExtent {
  bool cutAtNul = false;  // a NUL ended its data: the rest never went in
  bool readAll = false;   // exactly the size it had when opened was read
};

class FilesRead {
 public:
  void Add(const std::string &name, const FileState &state, ReadExtent extent);

  // Why the file of that name, in the state it is in now, must stay; None
  // when it may be deleted.
  KeepReason Check(const std::string &name, const FileState &now) const;

 private:
  struct Read {
    FileState state;
    ReadExtent extent;
  };
  std::unordered_map<std::string, Read> files_;
};

}  // namespace tw
