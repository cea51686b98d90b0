#include "cleanup/WalkLevels.h"

#include <utility>

#include "platform/Path.h"

namespace tw {

WalkLevels::WalkLevels(Directory start, DeletionReport &report) : report_(report) {
  Enter(std::string(), std::move(start));
}

bool WalkLevels::EnterSubfolder(const std::string &name, bool resetReadOnly) {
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

std::string WalkLevels::PathOf(const std::string &name) const {
  std::string path;
  for (std::size_t k = 1; k < levels_.size(); ++k) {
    if (!path.empty()) path += kPathSeparator;
    path += levels_[k].name;
  }
  if (name.empty()) return path;
  return path.empty() ? name : path + kPathSeparator + name;
}

std::size_t WalkLevels::ReopenDeepest(Status &why) {
  std::size_t open = levels_.size() - 1;
  while (!levels_[open].dir.IsOpen()) --open;  // the starting folder stays open
  for (std::size_t k = open + 1; k < levels_.size(); ++k) {
    Level &level = levels_[k];
    why = levels_[k - 1].dir.OpenSubfolder(level.name, level.dir);
    if (why.ok() && level.dir.Id() != level.id) why = kLeftTheTree;
    if (!why.ok()) return k;
    CloseFarAbove(k);
  }
  return 0;
}

std::size_t WalkLevels::FirstLeft(Status &why) const {
  std::size_t firstOpen = 1;  // the first level below the start still open
  while (firstOpen < levels_.size() && !levels_[firstOpen].dir.IsOpen()) ++firstOpen;
  if (firstOpen == 1 || firstOpen == levels_.size()) return LeftFrom(1, why);
  // The levels above it were closed: it must still lie as deep below the
  // starting folder as the walk entered it. One look, where the system
  // can tell; otherwise each of them is opened again.
  FileId top;
  if (!levels_[firstOpen].dir.IdAbove(firstOpen, top)) return LeftFrom(1, why);
  if (top == levels_.front().id) return LeftFrom(firstOpen + 1, why);
  // Something above it left: which one, the slow way.
  if (const std::size_t left = LeftFrom(1, why); left != 0) return left;
  why = kLeftTheTree;
  return firstOpen;
}

std::size_t WalkLevels::LeftFrom(std::size_t first, Status &why) const {
  Directory reopened;  // a level whose descriptor was closed, for the look
  const Directory *parent = &levels_[first - 1].dir;
  for (std::size_t k = first; k < levels_.size(); ++k) {
    const Level &level = levels_[k];
    EntryInfo info;
    why = parent->Inspect(level.name, info);
    if (why.ok() && (info.kind != EntryKind::Folder || info.state.id != level.id)) why = kLeftTheTree;
    if (!why.ok()) return k;
    if (level.dir.IsOpen()) {
      parent = &level.dir;
      continue;
    }
    Directory next;
    why = parent->OpenSubfolder(level.name, next);
    if (why.ok() && next.Id() != level.id) why = kLeftTheTree;
    if (!why.ok()) return k;
    reopened = std::move(next);
    parent = &reopened;
  }
  why = Status::Ok();
  return 0;
}

void WalkLevels::Drop(std::size_t k, const Status &why) {
  levels_.resize(k + 1);
  // Moved, replaced or gone is said as such; a folder that cannot be
  // opened again for another reason, with the system's.
  if (why.code == kErrFileNotFound || why.code == kErrPathNotFound) {
    report_.leftTheTree.push_back(PathOf(std::string()));
  } else {
    report_.unreadFolders.push_back({PathOf(std::string()), why});
  }
  levels_.resize(k);
}

void WalkLevels::Enter(std::string name, Directory dir) {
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

void WalkLevels::CloseFarAbove(std::size_t k) {
  if (k > kOpenLevels) levels_[k - kOpenLevels].dir.Close();
}

}  // namespace tw
