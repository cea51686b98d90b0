// Recursive deletion by extension.
//
// Deletes, in a folder already open and in every folder below it, each file
// whose extension equals the wanted one (ASCII letters compared without
// case). The walk starts from that very folder, whatever its path has come
// to mean since it was opened. Folders are never deleted. On the way every
// visited subfolder gets its owner-write bit, so that its files can be
// removed; the starting folder is left as it is, and no file's mode is ever
// changed (removing a file takes no permission on the file itself). The
// first deletion that fails ends the whole walk, which then returns false.
// A folder that cannot be listed counts as success, and is named in the
// report. The walk never leaves the tree: links are never entered and never
// changed, only removed as links when their own name matches; a subfolder
// on another mount (another file system, a bind mount, on Windows a
// junction or a mounted volume), or whose mount the system does not tell,
// is not entered; and right before a file of a subfolder is removed, and
// before a subfolder is entered, every folder from it up to the starting
// folder must still stand at its name in its parent (WalkLevels.h): one
// that was moved or replaced meanwhile is named, and nothing more is
// deleted in it (the file in hand gets its name back). Any entry
// that is not a folder (a file, a link, a FIFO, ...) counts as a file.
// Trees of any depth are walked with a bounded number of open descriptors.
//
// Every file is deleted through a hold (Directory::HoldForDeletion): what is
// deleted is the file that was opened and checked, a file of the folder's
// own file system; in the starting folder, with FilesRead, also one whose
// state and bytes, read again through the hold, are those that went into
// the result. A file that fails the check gets its name back and stays.
// The run's own deletion of one name of a file is no change of its other
// names (hard links): all of them go when all went whole into the result.
// A file left under a hold's private name (kHeldFilePrefix and the
// generator's six letters, nothing after) by a clean-up cut short is never
// deleted, and is named.
//
// The wanted extension is normalised once: without any "." it gets one in
// front ("seq" => ".seq"); ".*" (and "*", which becomes ".*") matches every
// file.
//
//   DeleteFilesByExt(plate, ".seq", {}, report)        => true, A01.seq, sub/B.SEQ deleted
//   DeleteFilesByExt(plate, ".seq", {&read}, report)
//       => in plate itself only the files `read` allows; report says what stayed
//   DeleteFilesByExt(plate, ".seq", {.dryRun = true}, report)
//       => nothing changed; report.wouldDelete, report.wouldKeep
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/FilesRead.h"
#include "platform/Directory.h"
#include "platform/Status.h"

namespace tw {

// Puts a "." in front of a wanted extension that holds none.
//   "seq" => ".seq", "*" => ".*", "tar.gz" => "tar.gz", "" => "."
std::string NormaliseWantedExtension(std::string_view wanted);

// The extension of an entry's name: from its last "." on, "." included, or
// empty when the last of ".", "\" and ":" is not a ".".
//   "a.b.seq" => ".seq",  ".seq" => ".seq",  "readme" => "",  "a.b\\c" => ""
std::string_view ExtensionOf(std::string_view name);

// Equal length, equal bytes after ASCII a-z are turned into capitals; no
// other byte is folded and no locale is consulted.
//   (".SEQ", ".seq") => true,  (".seq", ".seq.") => false,  ("[", "{") => false
bool SameExtension(std::string_view a, std::string_view b);

struct DeletionRules {
  // In the starting folder itself a wanted file goes only when this allows
  // it (FilesRead.h); without it, every wanted file goes.
  const FilesRead *readInStart = nullptr;
  // Lists what would be deleted and what would be kept, changing nothing.
  bool dryRun = false;
  // Asked at each safe point: before each wanted file, and while a held
  // file is read again, after each block (a turn for the host). True ends
  // the walk, after the file in hand: the rest of the tree is then walked
  // without deleting, to count the wanted files it kept.
  std::function<bool()> stopRequested;
  // Asked right before each file is deleted: false when the result that
  // holds the records of the files is no longer in place (replaced, moved,
  // changed), which ends the walk there with every file not deleted yet
  // kept. Without it nothing is asked.
  std::function<bool()> resultInPlace;
};

// A subfolder whose files stayed because it could not be opened or listed.
struct UnreadFolder {
  std::string path;  // relative to the start
  Status status;     // why
};

// A file kept under another name: its own was taken while it was held.
struct KeptUnder {
  std::string path;  // relative to the start: its name
  std::string name;  // the name it has now, in the same folder
};

// A file of the starting folder that a dry run finds the run would keep.
struct WouldKeep {
  std::string path;  // relative to the start
  KeepReason reason;
};

// What a walk deleted and did not delete, and what it would (a dry run).
struct DeletionReport {
  std::size_t deleted = 0;
  std::size_t deletedInSubfolders = 0;  // of `deleted`: in no result
  std::size_t changedSinceRead = 0;
  std::size_t arrivedDuringRun = 0;
  std::size_t cutAtNul = 0;
  // Wanted files not deleted because the walk stopped before them, or
  // because their folder left the tree (as far as it was listed).
  std::size_t notReached = 0;
  std::size_t otherMounts = 0;  // subfolders not entered
  std::vector<UnreadFolder> unreadFolders;
  // Subfolders moved, replaced or removed during the walk, relative to the
  // start: nothing more was deleted in them.
  std::vector<std::string> leftTheTree;
  std::vector<KeptUnder> keptUnder;
  // Files an earlier clean-up held and was cut short in deleting
  // (kHeldFilePrefix), relative to the start: never deleted.
  std::vector<std::string> leftInHold;
  std::string stoppedAt;        // relative to the start: the file that ended the walk
  Status stopStatus;            // and why it could not be deleted
  std::vector<std::string> wouldDelete;  // relative paths, in a dry run
  std::vector<WouldKeep> wouldKeep;      // in a dry run
  bool stopRequested = false;            // the walk ended on rules.stopRequested
  bool resultReplaced = false;           // the walk ended on rules.resultInPlace

  // Files kept for a reason of their own (FilesRead.h).
  std::size_t Kept() const { return changedSinceRead + arrivedDuringRun + cutAtNul; }
  // The wanted files the walk kept that it knows of: for a reason, not
  // reached, and the one that stopped it. Folders it did not enter or read
  // hold more.
  std::size_t KeptSeqFiles() const { return Kept() + notReached + (stoppedAt.empty() ? 0 : 1); }
  // Whether anything stayed that the walk was to delete: a file, a folder
  // it did not enter or read, a file left in a hold, or all that a result
  // no longer in place stopped.
  bool KeptAnything() const {
    return KeptSeqFiles() > 0 || resultReplaced || otherMounts > 0 || !unreadFolders.empty() || !leftTheTree.empty() ||
           !keptUnder.empty() || !leftInHold.empty();
  }
};

bool DeleteFilesByExt(const Directory &folder, const std::string &wantedExtension,
                      const DeletionRules &rules, DeletionReport &report);

}  // namespace tw
