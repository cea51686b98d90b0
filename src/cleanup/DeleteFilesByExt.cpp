#include "cleanup/DeleteFilesByExt.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "cleanup/Fingerprint.h"
#include "cleanup/WalkLevels.h"
#include "platform/AsciiCase.h"
#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/UniqueName.h"

namespace tw {
namespace {

constexpr std::string_view kEveryFile = ".*";

// The block a held file is read again in.
constexpr std::size_t kCheckBlockSize = std::size_t{256} << 10;

// Why a held entry of a subfolder is refused (it stops the walk): a folder
// swapped in, or a file of another file system.
constexpr Status kNotOfThisFolder = {kErrAccessDenied, 0, "Not a file of its folder's file system"};
// What ends the walk when the result is no longer in place.
constexpr Status kResultReplaced = {kErrSharingViolation, 0, "The result was replaced"};

bool IsMissing(const Status &status) {
  return status.code == kErrFileNotFound || status.code == kErrPathNotFound;
}

// Reads a held file again to its end: how many bytes, and their fingerprint.
// The end is where a read comes back empty, or short once `expected` bytes
// (the size the file had when it was read, and has as it is held) are in:
// a regular file reads short only at its end. `turn` is called after each
// block.
class ContentCheck {
 public:
  template <class Turn>
  Status Read(File &file, std::uint64_t expected, std::uint64_t &bytes, Fingerprint &fingerprint, Turn turn) {
    if (block_.empty()) block_.resize(kCheckBlockSize);
    hasher_.Reset();
    bytes = 0;
    for (;;) {
      std::size_t got = 0;
      if (const Status status = file.Read(block_.data(), block_.size(), got); !status.ok()) return status;
      bytes += got;
      hasher_.Add(std::string_view(block_.data(), got));
      if (got == 0 || (got < block_.size() && bytes >= expected)) break;
      turn();
    }
    fingerprint = hasher_.Result();
    return Status::Ok();
  }

 private:
  std::vector<char> block_;
  FingerprintHasher hasher_;
};

// The state in which the walk's own deletions left files that have other
// names (hard links), by identity.
class OwnChanges {
 public:
  void Note(const FileState &left) {
    if (left.id == FileId()) return;
    left_[{left.id.device, left.id.inode}] = left;
  }
  FileState Of(const FileId &id) const {
    const auto it = left_.find({id.device, id.inode});
    return it == left_.end() ? FileState() : it->second;
  }

 private:
  std::map<std::pair<std::uint64_t, std::uint64_t>, FileState> left_;
};

class Walker {
 public:
  Walker(Directory start, std::string_view wantedExtension, const DeletionRules &rules, DeletionReport &report)
      : walk_(std::move(start), report),
        wanted_(NormaliseWantedExtension(wantedExtension)),
        rules_(rules),
        report_(report) {}

  // Depth-first, in the order the listing gives; each level's entries were
  // read when the walk entered it.
  bool Run() {
    while (!walk_.Empty()) {
      if (walk_.Deepest().next == walk_.Deepest().entries.size()) {
        walk_.Leave();
        continue;
      }
      Status why;
      if (const std::size_t left = walk_.ReopenDeepest(why); left != 0) {
        Drop(left, why);
        continue;
      }
      Level &level = walk_.Deepest();
      const DirEntry entry = level.entries[level.next++];
      if (!Visit(level, entry)) return false;
    }
    return !report_.stopRequested;
  }

 private:
  bool IsWanted(std::string_view name) const {
    return SameExtension(ExtensionOf(name), wanted_) || wanted_ == kEveryFile;
  }

  // True when the walk goes on.
  bool Visit(Level &level, const DirEntry &entry) {
    if (entry.otherMount) {
      ++report_.otherMounts;
      return true;
    }
    const bool changes = !rules_.dryRun && !report_.stopRequested;
    if (entry.isFolder) {
      // A subfolder gets its owner-write bit (never through a link) before
      // it is entered, so that its files can be removed; never in a folder
      // that has left the tree.
      if (changes && !InTree()) return true;
      if (!walk_.EnterSubfolder(entry.name, changes)) ++report_.otherMounts;
      return true;
    }
    if (IsUniqueName(entry.name, kHeldFilePrefix)) {
      report_.leftInHold.push_back(walk_.PathOf(entry.name));
      return true;
    }
    if (!IsWanted(entry.name)) return true;
    if (report_.stopRequested || StopAsked()) {
      // Stopped: the rest is only counted.
      report_.stopRequested = true;
      ++report_.notReached;
      return true;
    }
    const std::string path = walk_.PathOf(entry.name);
    const FilesRead *read = walk_.Depth() == 0 ? rules_.readInStart : nullptr;
    if (read != nullptr) {
      if (const KeepReason reason = read->CheckName(entry.name); reason != KeepReason::None) {
        Count(reason);
        if (rules_.dryRun) report_.wouldKeep.push_back({path, reason});
        return true;
      }
    }
    if (rules_.dryRun) return Predict(level, entry.name, path);
    std::size_t left = 0;
    Status why;
    if (const Status status = DeleteOne(level.dir, entry.name, path, read, left, why); !status.ok()) {
      // The first deletion that fails ends the whole walk, in every folder
      // above as well: nothing after it is reset or deleted. So does a
      // result no longer in place, which the report tells of its own.
      if (report_.resultReplaced) {
        ++report_.notReached;  // the file in hand, kept under its name
      } else {
        report_.stoppedAt = path;
        report_.stopStatus = status;
      }
      return false;
    }
    if (left != 0) {
      ++report_.notReached;  // the file in hand, kept under its name
      Drop(left, why);
    }
    return true;
  }

  // What the run would do with a wanted file of a subfolder that a dry run
  // meets: delete it, unless it is no file of its folder's file system,
  // which would stop the walk there.
  bool Predict(const Level &level, const std::string &name, const std::string &path) {
    EntryInfo info;
    if (walk_.Depth() > 0 && level.dir.Inspect(name, info).ok() &&
        (info.kind == EntryKind::Folder ||
         (info.kind != EntryKind::Missing && info.state.id.device != level.dir.Id().device))) {
      report_.stoppedAt = path;
      report_.stopStatus = kNotOfThisFolder;
      return false;
    }
    report_.wouldDelete.push_back(path);
    return true;
  }

  // A safe point: asks the host once, and remembers a stop asked for during
  // the file in hand.
  bool StopAsked() {
    GiveTurn();
    return stopAsked_;
  }
  void GiveTurn() {
    if (!stopAsked_ && rules_.stopRequested && rules_.stopRequested()) stopAsked_ = true;
  }

  // Whether the deepest level is still in the tree; when not, the folder
  // that left is dropped, and reported.
  bool InTree() {
    Status why;
    const std::size_t left = walk_.FirstLeft(why);
    if (left == 0) return true;
    Drop(left, why);
    return false;
  }

  // Ends the walk of level k and below, counting the wanted files that were
  // listed there and not reached.
  void Drop(std::size_t k, const Status &why) {
    for (std::size_t j = k; j <= walk_.Depth(); ++j) {
      const Level &level = walk_.At(j);
      for (std::size_t i = level.next; i < level.entries.size(); ++i) {
        const DirEntry &entry = level.entries[i];
        if (!entry.isFolder && !entry.otherMount && IsWanted(entry.name) &&
            !IsUniqueName(entry.name, kHeldFilePrefix)) {
          ++report_.notReached;
        }
      }
    }
    walk_.Drop(k, why);
  }

  void Count(KeepReason reason) {
    switch (reason) {
      case KeepReason::ChangedSinceRead: ++report_.changedSinceRead; break;
      case KeepReason::ArrivedDuringRun: ++report_.arrivedDuringRun; break;
      case KeepReason::CutAtNul: ++report_.cutAtNul; break;
      case KeepReason::None: break;
    }
  }

  // Why a held file must stay; None when it may go. In the starting folder,
  // with `read`, it must be what went into the result, unchanged; elsewhere
  // a file (or a link, or another entry that is no folder) of the folder's
  // own file system. A read that fails gives its status.
  Status WhyKeep(const Directory &dir, const std::string &name, const FilesRead *read, HeldFile &held,
                 KeepReason &reason) {
    reason = KeepReason::None;
    if (read == nullptr) {
      if (held.Kind() == EntryKind::Folder || held.State().id.device != dir.Id().device) return kNotOfThisFolder;
      return Status::Ok();
    }
    reason = read->CheckState(name, held.StateBefore(), held.State(), own_.Of(held.StateBefore().id));
    if (reason != KeepReason::None) return Status::Ok();
    std::uint64_t bytes = 0;
    Fingerprint now;
    const Status status =
        check_.Read(held.Contents(), held.State().size, bytes, now, [this] { GiveTurn(); });
    if (status.ok()) reason = read->CheckContents(name, bytes, now);
    return status;
  }

  // Deletes one wanted file through a hold, or keeps it (counted in the
  // report). Right before the removal the file's folder must still be in
  // the tree: when it is not, the file gets its name back and `left` is the
  // level that left (the caller drops it). A failure gives its status: the
  // walk stops there.
  Status DeleteOne(const Directory &dir, const std::string &name, const std::string &path,
                   const FilesRead *read, std::size_t &left, Status &why) {
    HeldFile held;
    Status status = dir.HoldForDeletion(name, read != nullptr ? HoldFor::Reading : HoldFor::Removal, held);
    if (!status.ok()) {
      // Gone already: nothing of it is left to delete or to keep, but a file
      // of the starting folder that is not there as it was read stays
      // counted.
      if (!IsMissing(status)) return status;
      if (read != nullptr) Count(KeepReason::ChangedSinceRead);
      return Status::Ok();
    }
    KeepReason reason = KeepReason::None;
    const bool moved = held.Moved();
    status = WhyKeep(dir, name, read, held, reason);
    if (status.ok() && reason == KeepReason::None && walk_.Depth() > 0) left = walk_.FirstLeft(why);
    if (status.ok() && reason == KeepReason::None && left == 0) {
      // Right before the removal the result must still be in place: the
      // file's only copy may be in it.
      report_.resultReplaced = rules_.resultInPlace && !rules_.resultInPlace();
      FileState leftState;
      status = report_.resultReplaced ? kResultReplaced : dir.DeleteHeld(held, leftState);
      if (status.ok()) {
        own_.Note(leftState);
        ++report_.deleted;
        if (walk_.Depth() > 0) ++report_.deletedInSubfolders;
      }
    }
    bool nameTaken = false;
    if (held.IsHeld()) {
      std::string keptAs;
      const Status released = dir.ReleaseHeld(held, keptAs);
      if (!keptAs.empty()) report_.keptUnder.push_back({path, keptAs});
      nameTaken = !keptAs.empty();
      if (status.ok()) status = released;
      if (status.ok()) Count(reason);
    } else if (status.ok() && moved && read != nullptr) {
      // Deleted; a file saved anew under its name while it was held stays.
      EntryInfo info;
      nameTaken = dir.Inspect(name, info).ok() && info.kind != EntryKind::Missing;
    }
    // That new file was never read: it arrived during the run.
    if (nameTaken && read != nullptr) Count(KeepReason::ArrivedDuringRun);
    return status;
  }

  WalkLevels walk_;
  const std::string wanted_;
  const DeletionRules &rules_;
  DeletionReport &report_;
  ContentCheck check_;
  OwnChanges own_;
  bool stopAsked_ = false;  // asked for during a file; acted on after it
};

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

bool SameExtension(std::string_view a, std::string_view b) { return AsciiSameNoCase(a, b); }

bool DeleteFilesByExt(const Directory &folder, const std::string &wantedExtension,
                      const DeletionRules &rules, DeletionReport &report) {
  Directory start;
  if (!folder.Duplicate(start).ok()) return true;
  return Walker(std::move(start), wantedExtension, rules, report).Run();
}

}  // namespace tw
