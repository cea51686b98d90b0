// Recursive deletion by extension.
//
// Deletes, in a folder and in every folder below it, each file whose
// extension equals the wanted one (ASCII letters compared without case).
// Folders are never deleted. On the way every visited subfolder gets its
// owner-write bit, so that its files can be removed; the starting folder is
// left as it is, and no file's mode is ever changed (removing a file takes
// no permission on the file itself). The first deletion that fails ends the
// whole walk, which then returns false. A folder that cannot be listed
// counts as success, and is named in the report. The walk never leaves the
// tree: links are never entered and never changed, only removed as links
// when their own name matches, and a subfolder on another mount (another
// file system, or a bind mount), or whose mount the system does not tell,
// is not entered. Any entry that is not a folder (a file, a link, a FIFO,
// ...) counts as a file. Trees of any depth are walked with a bounded number
// of open descriptors.
//
// Every file is deleted through a hold (Directory::HoldForDeletion): what is
// deleted is the file that was opened and checked, a file of the folder's
// own file system; in the starting folder, with FilesRead, also one whose
// state and bytes, read again through the hold, are those that went into
// the result. A file that fails the check gets its name back and stays.
//
// The wanted extension is normalised once: without any "." it gets one in
// front ("seq" => ".seq"); ".*" (and "*", which becomes ".*") matches every
// file.
//
//   DeleteFilesByExt("/plate", ".seq")  => true, A01.seq, sub/B.SEQ deleted
//   DeleteFilesByExt("/no/such", "seq") => true, nothing changed
//   DeleteFilesByExt(plate, ".seq", {&read}, report)
//       => in plate itself only the files `read` allows; report says what stayed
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

bool DeleteFilesByExt(const std::string &folder, const std::string &wantedExtension);

struct DeletionRules {
  // In the starting folder itself a wanted file goes only when this allows
  // it (FilesRead.h); without it, every wanted file goes.
  const FilesRead *readInStart = nullptr;
  // Lists what would be deleted, changing nothing.
  bool dryRun = false;
  // Asked before each wanted file: true ends the walk there, with the files
  // not reached yet kept.
  std::function<bool()> stopRequested;
  // Asked right before each file is deleted: false when the result that
  // holds the records of the files is no longer in place (replaced, moved,
  // changed), which ends the walk there with every file not deleted yet
  // kept. Without it nothing is asked.
  std::function<bool()> resultInPlace;
};

// A subfolder whose files stayed because it could not be opened or listed,
// or left the tree during the walk.
struct UnreadFolder {
  std::string path;  // relative to the start
  Status status;     // why
};

// A file kept under another name: its own was taken while it was held.
struct KeptUnder {
  std::string path;  // relative to the start: its name
  std::string name;  // the name it has now, in the same folder
};

// What a walk did not delete, and what it would have (in a dry run).
struct DeletionReport {
  std::size_t changedSinceRead = 0;
  std::size_t arrivedDuringRun = 0;
  std::size_t cutAtNul = 0;
  std::size_t otherMounts = 0;  // subfolders not entered
  std::vector<UnreadFolder> unreadFolders;
  std::vector<KeptUnder> keptUnder;
  // Files an earlier clean-up held and was cut short in deleting
  // (kHeldFilePrefix), relative to the start: never deleted.
  std::vector<std::string> leftInHold;
  std::string stoppedAt;        // relative to the start: the file that ended the walk
  Status stopStatus;            // and why it could not be deleted
  std::vector<std::string> wouldDelete;  // relative paths, in a dry run
  bool stopRequested = false;            // the walk ended on rules.stopRequested
  bool resultReplaced = false;           // the walk ended on rules.resultInPlace

  std::size_t Kept() const { return changedSinceRead + arrivedDuringRun + cutAtNul; }
};

// The same in a folder already open: the walk starts from that very folder,
// whatever its path has come to mean since it was opened.
bool DeleteFilesByExt(const Directory &folder, const std::string &wantedExtension,
                      const DeletionRules &rules, DeletionReport &report);

}  // namespace tw
