// The files a run read from its folder, as they were when read: what the
// deletion may take from that folder itself.
//
// A file may go only when it is one the run read, its whole data went into
// the result (no NUL byte cut it short, and what was read is the size it
// had when opened), it is still the same file in the same state (device,
// inode, size, modification time and, on POSIX, change time), and it still
// holds the same bytes: read again, they give the fingerprint of what went
// in (Fingerprint.h). Times alone cannot tell a same-size rewrite within
// their granularity, or one whose time was set back (cp -p, touch -r).
//
//   FilesRead read;
//   read.Add("a.seq", stateWhenRead, {.readAll = true, .fingerprint = f});
//   read.CheckName("a.seq")                      => KeepReason::None
//   read.CheckState("a.seq", now, now)           => KeepReason::None
//   read.CheckContents("a.seq", size, f)         => KeepReason::None (it may go)
//   read.CheckName("b.seq")                      => KeepReason::ArrivedDuringRun
//   after an append to a.seq: CheckState         => KeepReason::ChangedSinceRead
//   the same size rewritten, its time set back: CheckContents
//                                                => KeepReason::ChangedSinceRead
//   read.Add("n.seq", s, {.cutAtNul = true}), CheckName("n.seq")
//                                                => KeepReason::CutAtNul
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "cleanup/Fingerprint.h"
#include "platform/FileState.h"

namespace tw {

enum class KeepReason { None, ChangedSinceRead, ArrivedDuringRun, CutAtNul };

// What the reading of a file gave: how much of it went into the result,
// and what it was. All of it went in when no NUL cut it short and exactly
// the size it had when it was opened was read.
struct ReadExtent {
  std::uint64_t bytesRead = 0;  // up to the end of the block that held a NUL
  bool cutAtNul = false;        // a NUL ended the data: it and all after it left out
  Fingerprint fingerprint;      // of the bytes that went in (when fingerprinted)
};

class FilesRead {
 public:
  void Add(const std::string &name, const FileState &state, ReadExtent extent);

  // Why the file of that name must stay whatever state it is in now; None
  // when it may go if it is unchanged.
  KeepReason CheckName(const std::string &name) const;

  // Why the file of that name must stay given its state as the deletion
  // holds it: `before`, by its name just before the hold (change time
  // included), and `held`, through the held descriptor (identity, size and
  // modification time: the hold itself moves the change time). `ownChange`
  // is the state the run's own deletion of another name of the same file (a
  // hard link) left it in, or none (id 0): a change time that deletion gave
  // is no change of the file.
  //   a.seq and b.seq one file, a.seq deleted: CheckState("b.seq", now, now, left) => None
  KeepReason CheckState(const std::string &name, const FileState &before, const FileState &held,
                        const FileState &ownChange = FileState()) const;

  // Why it must stay given its bytes read again through the hold: how many
  // and their fingerprint.
  KeepReason CheckContents(const std::string &name, std::uint64_t bytes, const Fingerprint &now) const;

 private:
  struct Read {
    FileState state;
    ReadExtent extent;
  };
  std::unordered_map<std::string, Read> files_;
};

}  // namespace tw
