#include "cleanup/DeleteFilesByExt.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "cleanup/Fingerprint.h"
#include "platform/AsciiCase.h"
#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"

namespace tw {
namespace {

constexpr std::string_view kEveryFile = ".*";

// Descriptors the walk keeps open besides the starting folder's. A tree of
// any depth needs no more: folders further up are opened again by name
// when the walk returns to them.
constexpr std::size_t kOpenLevels = 32;

// The block a held file is read again in.
constexpr std::size_t kCheckBlockSize = std::size_t{256} << 10;

// Why a held entry of a subfolder is refused (it stops the walk): a folder
// swapped in, or a file of another file system.
constexpr Status kNotOfThisFolder = {kErrAccessDenied, 0, "Not a file of its folder's file system"};
// What ends the walk when the result is no longer in place.
constexpr Status kResultReplaced = {kErrSharingViolation, 0, "The result was replaced"};
// What a folder that left the tree during the walk is reported with.
constexpr Status kLeftTheTree = {kErrPathNotFound, 0, "It was moved or replaced during the clean-up"};

// One folder on the way from the starting folder down to the one walked.
struct Level {
  std::string name;  // within its parent; empty for the starting folder
  Directory dir;     // closed while the walk is far below it
  FileId id;         // the folder's identity when it was first opened
  std::vector<DirEntry> entries;  // read whole once, when the walk enters
  std::size_t next = 0;           // the entry to look at next
};

// The levels of a depth-first walk, with at most kOpenLevels + 1 of their
// folders open at a time: opening level k closes level k - kOpenLevels
// (never the starting folder), so the open ones are the starting folder and
// those nearest the deepest level.
class LevelStack {
 public:
  LevelStack(Directory start, DeletionReport &report) : report_(report) {
    Enter(std::string(), std::move(start));
  }

  bool Empty() const { return levels_.empty(); }
  Level &Deepest() { return levels_.back(); }
  void Leave() { levels_.pop_back(); }

  // Enters a subfolder of the deepest level. One that cannot be opened (a
  // link, or a folder swapped for one, is never opened) is not entered, and
  // is reported; nor is one on another mount than the starting folder, or
  // on a mount the system does not tell, for which false is returned, nor
  // one that is a folder above it (a loop).
  bool EnterSubfolder(const std::string &name, bool resetReadOnly) {
    Directory sub;
    if (const Status status = Deepest().dir.OpenSubfolder(name, sub); !status.ok()) {
      report_.unreadFolders.push_back({PathOf(name), status});
      return true;
    }
    if (!levels_.front().dir.SameMount(sub)) return false;
    // One of the folders above it again (a loop the system let through):
    // already being walked.
    for (const Level &level : levels_) {
      if (level.id == sub.Id()) return true;
    }
    if (resetReadOnly) Deepest().dir.ClearReadOnly(name);
    Enter(name, std::move(sub));
    return true;
  }

  // The path of an entry of the deepest level, from the starting folder;
  // with no name, the deepest level's own.
  std::string PathOf(const std::string &name) const {
    std::string path;
    for (std::size_t k = 1; k < levels_.size(); ++k) {
      if (!path.empty()) path += kPathSeparator;
      path += levels_[k].name;
    }
    if (name.empty()) return path;
    return path.empty() ? name : path + kPathSeparator + name;
  }

  bool AtStart() const { return levels_.size() == 1; }

  // Makes sure the deepest level's folder is open, opening it again by name
  // from the nearest open level above when its descriptor was closed. Each
  // folder on the way must still be the one the walk entered (same device
  // and inode): a folder that was removed, moved away or replaced since has
  // left the tree, and the walk treats it and the levels below it as ended,
  // leaving the result as it stands, and reports it. Returns false when
  // levels were dropped so; the deepest remaining level is then open.
  bool ReopenDeepest() {
    std::size_t open = levels_.size() - 1;
    while (!levels_[open].dir.IsOpen()) --open;  // the starting folder stays open
    for (std::size_t k = open + 1; k < levels_.size(); ++k) {
      Level &level = levels_[k];
      Status status = levels_[k - 1].dir.OpenSubfolder(level.name, level.dir);
      if (status.ok() && level.dir.Id() != level.id) status = kLeftTheTree;
      if (!status.ok()) {
        levels_.resize(k + 1);  // the levels below it went with it
        report_.unreadFolders.push_back({PathOf(std::string()), status});
        levels_.resize(k);
        return false;
      }
      CloseFarAbove(k);
    }
    return true;
  }

 private:
  void Enter(std::string name, Directory dir) {
    Level level;
    level.name = std::move(name);
    level.id = dir.Id();
    const Status listed = dir.List(level.entries);
    level.dir = std::move(dir);
    levels_.push_back(std::move(level));
    // The entries read before a failure are walked all the same.
    if (!listed.ok()) report_.unreadFolders.push_back({PathOf(std::string()), listed});
    CloseFarAbove(levels_.size() - 1);
  }

  void CloseFarAbove(std::size_t k) {
    if (k > kOpenLevels) levels_[k - kOpenLevels].dir.Close();
  }

  std::vector<Level> levels_;
  DeletionReport &report_;
};

bool IsWanted(std::string_view name, std::string_view wanted) {
  return SameExtension(ExtensionOf(name), wanted) || wanted == kEveryFile;
}

void Count(KeepReason reason, DeletionReport &report) {
  switch (reason) {
    case KeepReason::ChangedSinceRead: ++report.changedSinceRead; break;
    case KeepReason::ArrivedDuringRun: ++report.arrivedDuringRun; break;
    case KeepReason::CutAtNul: ++report.cutAtNul; break;
    case KeepReason::None: break;
  }
}

bool IsMissing(const Status &status) {
  return status.code == kErrFileNotFound || status.code == kErrPathNotFound;
}

// Reads a held file again to its end: how many bytes, and their fingerprint.
// The end is where a read comes back empty, or short once `expected` bytes
// (the size the file had when it was read, and has as it is held) are in:
// a regular file reads short only at its end.
class ContentCheck {
 public:
  Status Read(File &file, std::uint64_t expected, std::uint64_t &bytes, Fingerprint &fingerprint) {
    if (block_.empty()) block_.resize(kCheckBlockSize);
    hasher_.Reset();
    bytes = 0;
    for (;;) {
      std::size_t got = 0;
      if (const Status status = file.Read(block_.data(), block_.size(), got); !status.ok()) return status;
      bytes += got;
      hasher_.Add(std::string_view(block_.data(), got));
      if (got == 0 || (got < block_.size() && bytes >= expected)) break;
    }
    fingerprint = hasher_.Result();
    return Status::Ok();
  }

 private:
  std::vector<char> block_;
  FingerprintHasher hasher_;
};

// Why a held file must stay; None when it may go. In the starting folder,
// with `read`, it must be what went into the result, unchanged; elsewhere a
// file (or a link, or another entry that is no folder) of the folder's own
// file system. A read that fails gives its status.
Status WhyKeep(const Directory &dir, const std::string &name, const FilesRead *read, HeldFile &held,
               ContentCheck &check, KeepReason &reason) {
  reason = KeepReason::None;
  if (read == nullptr) {
    if (held.Kind() == EntryKind::Folder || held.State().id.device != dir.Id().device) return kNotOfThisFolder;
    return Status::Ok();
  }
  reason = read->CheckState(name, held.StateBefore(), held.State());
  if (reason != KeepReason::None) return Status::Ok();
  std::uint64_t bytes = 0;
  Fingerprint now;
  const Status status = check.Read(held.Contents(), held.State().size, bytes, now);
  if (status.ok()) reason = read->CheckContents(name, bytes, now);
  return status;
}

// Deletes one wanted file through a hold, or keeps it (counted in the
// report). A failure gives its status: the walk stops there. Right before
// the deletion the result must still be in place (rules.resultInPlace).
Status DeleteOne(const Directory &dir, const std::string &name, const std::string &path,
                 const FilesRead *read, const DeletionRules &rules, ContentCheck &check, DeletionReport &report) {
  HeldFile held;
  Status status = dir.HoldForDeletion(name, read != nullptr ? HoldFor::Reading : HoldFor::Removal, held);
  if (!status.ok()) {
    // Gone already: nothing of it is left to delete or to keep, but a file
    // of the starting folder that is not there as it was read stays counted.
    if (!IsMissing(status)) return status;
    if (read != nullptr) Count(KeepReason::ChangedSinceRead, report);
    return Status::Ok();
  }
  KeepReason reason = KeepReason::None;
  const bool moved = held.Moved();
  status = WhyKeep(dir, name, read, held, check, reason);
  if (status.ok() && reason == KeepReason::None) {
    report.resultReplaced = rules.resultInPlace && !rules.resultInPlace();
    status = report.resultReplaced ? kResultReplaced : dir.DeleteHeld(held);
  }
  bool nameTaken = false;
  if (held.IsHeld()) {
    std::string keptAs;
    const Status released = dir.ReleaseHeld(held, keptAs);
    if (!keptAs.empty()) report.keptUnder.push_back({path, keptAs});
    nameTaken = !keptAs.empty();
    if (status.ok()) status = released;
    if (status.ok()) Count(reason, report);
  } else if (status.ok() && moved && read != nullptr) {
    // Deleted; a file saved anew under its name while it was held stays.
    EntryInfo info;
    nameTaken = dir.Inspect(name, info).ok() && info.kind != EntryKind::Missing;
  }
  // That new file was never read: it arrived during the run.
  if (nameTaken && read != nullptr) Count(KeepReason::ArrivedDuringRun, report);
  return status;
}

bool Walk(Directory start, const std::string &wantedExtension, const DeletionRules &rules,
          DeletionReport &report) {
  const std::string wanted = NormaliseWantedExtension(wantedExtension);
  // Depth-first, in the order the listing gives; each level's entries were
  // read when the walk entered it.
  LevelStack walk(std::move(start), report);
  ContentCheck check;
  while (!walk.Empty()) {
    if (walk.Deepest().next == walk.Deepest().entries.size()) {
      walk.Leave();
      continue;
    }
    if (!walk.ReopenDeepest()) continue;

    Level &level = walk.Deepest();
    const DirEntry entry = level.entries[level.next++];
    if (entry.isFolder) {
      // A subfolder gets its owner-write bit (never through a link) before
      // it is entered, so that its files can be removed.
      if (!walk.EnterSubfolder(entry.name, !rules.dryRun)) ++report.otherMounts;
      continue;
    }
    if (entry.name.starts_with(kHeldFilePrefix)) {
      report.leftInHold.push_back(walk.PathOf(entry.name));
      continue;
    }
    if (!IsWanted(entry.name, wanted)) continue;
    if (rules.stopRequested && rules.stopRequested()) {
      report.stopRequested = true;
      return false;
    }
    const FilesRead *read = walk.AtStart() ? rules.readInStart : nullptr;
    if (read != nullptr) {
      const KeepReason reason = read->CheckName(entry.name);
      if (reason != KeepReason::None) {
        Count(reason, report);
        continue;
      }
    }
    if (rules.dryRun) {
      report.wouldDelete.push_back(walk.PathOf(entry.name));
      continue;
    }
    const std::string path = walk.PathOf(entry.name);
    if (const Status status = DeleteOne(level.dir, entry.name, path, read, rules, check, report); !status.ok()) {
      // The first deletion that fails ends the whole walk, in every folder
      // above as well: nothing after it is reset or deleted.
      if (!report.resultReplaced) {
        report.stoppedAt = path;
        report.stopStatus = status;
      }
      return false;
    }
  }
  return true;
}

}  // namespace

std::string NormaliseWantedExtension(std::string_view wanted) {
  if (wanted.find('.') != std::string_view::npos) return std::string(wanted);
  std::string normalised(1, '.');
  normalised.append(wanted);
  return normalised;
}

std::string_view ExtensionOf(std::string_view name) {
  // In UTF-8 no byte of a multi-byte character is one of the three, so the
  // last one found is always a character of its own.
  const std::size_t last = name.find_last_of(".\\:");
  if (last == std::string_view::npos || name[last] != '.') return {};
  return name.substr(last);
}

bool SameExtension(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool DeleteFilesByExt(const std::string &folder, const std::string &wantedExtension) {
  // The starting folder is opened by its path as given (a link given as the
  // folder itself is followed); one that cannot be opened holds nothing.
  Directory start;
  if (!Directory::Open(folder, start).ok()) return true;
  DeletionReport report;
  return Walk(std::move(start), wantedExtension, DeletionRules(), report);
}

bool DeleteFilesByExt(const Directory &folder, const std::string &wantedExtension,
                      const DeletionRules &rules, DeletionReport &report) {
  Directory start;
  if (!folder.Duplicate(start).ok()) return true;
  return Walk(std::move(start), wantedExtension, rules, report);
}

}  // namespace tw

