// The folders of a depth-first walk, from the starting folder down to the
// one being walked, for the deletion (DeleteFilesByExt.h).
//
// Each level is entered through its parent's descriptor, never through a
// link, and only on the starting folder's mount; its entries are read whole
// when the walk enters it. At most kOpenLevels + 1 folders are open at a
// time: entering level k closes level k - kOpenLevels (never the starting
// folder), and a level is opened again by name when the walk comes back to
// it. Every folder keeps the identity (device and inode) it had when the
// walk entered it: one that no longer stands at its name in its parent,
// with that identity, has left the tree, and the walk deletes nothing more
// in it.
//
//   WalkLevels walk(std::move(start), report);
//   walk.EnterSubfolder("sub", true)   => true; walk.PathOf("a.seq") == "sub/a.seq"
//   after "sub" was renamed out of the starting folder:
//   walk.FirstLeft(why)                => 1, why says it was moved or replaced
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cleanup/DeleteFilesByExt.h"
#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/FileId.h"
#include "platform/Status.h"

namespace tw {

// Descriptors the walk keeps open besides the starting folder's. A tree of
// any depth needs no more: folders further up are opened again by name
// when the walk returns to them.
inline constexpr std::size_t kOpenLevels = 32;

// Why a folder is no longer walked: it is not at its name in its parent any
// more, or another folder is.
inline constexpr Status kLeftTheTree = {kErrPathNotFound, 0, "It was moved or replaced during the clean-up"};

// One folder on the way from the starting folder down to the one walked.
struct Level {
  std::string name;  // within its parent; empty for the starting folder
  Directory dir;     // closed while the walk is far below it
  FileId id;         // the folder's identity when it was first opened
  std::vector<DirEntry> entries;  // read whole once, when the walk enters
  std::size_t next = 0;           // the entry to look at next
};

class WalkLevels {
 public:
  // Lists the starting folder (a failure is reported in `report`).
  WalkLevels(Directory start, DeletionReport &report);

  bool Empty() const { return levels_.empty(); }
  std::size_t Depth() const { return levels_.size() - 1; }  // 0 in the starting folder
  Level &Deepest() { return levels_.back(); }
  const Level &At(std::size_t k) const { return levels_[k]; }
  void Leave() { levels_.pop_back(); }

  // Enters a subfolder of the deepest level. One that cannot be opened (a
  // link, or a folder swapped for one, is never opened) is not entered,
  // and is reported; nor is one that is a folder above it (a loop). One on
  // another mount than the starting folder, or on a mount the system does
  // not tell, is not entered either, and false is returned for it.
  // resetReadOnly gives the subfolder its owner-write bit first (never
  // through a link).
  bool EnterSubfolder(const std::string &name, bool resetReadOnly);

  // The path of an entry of the deepest level, from the starting folder;
  // with no name, the deepest level's own.
  std::string PathOf(const std::string &name) const;

  // Makes sure the deepest level's folder is open, opening it again by name
  // from the nearest open level above when its descriptor was closed, each
  // folder on the way with the identity the walk entered it with. Returns
  // 0, or the first level that is no longer that folder, with why: the
  // caller drops it (Drop), and the levels above it are open.
  std::size_t ReopenDeepest(Status &why);

  // Whether the deepest level is still in the tree: 0 when so, or the
  // first level (from the top) that left it, with why. Every folder whose
  // descriptor is open must still stand at its name in its parent, with
  // the identity the walk entered it with: one look-up each. In a tree
  // deeper than kOpenLevels, the folders above them whose descriptors were
  // closed are looked at in one step on POSIX (the topmost open folder
  // must lie as many folders below the starting one as when the walk
  // entered it); on Windows, which cannot tell, each is opened again.
  std::size_t FirstLeft(Status &why) const;

  // Ends the walk of level k (k >= 1) and of the levels below it, and
  // reports level k as having left the tree.
  void Drop(std::size_t k, const Status &why);

 private:
  // FirstLeft's look at each level from `first` on, by name in its parent,
  // opening again those whose descriptors were closed.
  std::size_t LeftFrom(std::size_t first, Status &why) const;
  void Enter(std::string name, Directory dir);
  void CloseFarAbove(std::size_t k);

  std::vector<Level> levels_;
  DeletionReport &report_;
};

}  // namespace tw
