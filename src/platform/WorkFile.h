// The work file a result is written into: one object from its creation to
// its keeping, or its discarding when it goes without having been kept.
//
// It is the run's alone from the moment it exists:
//   - Linux: an unnamed file of the folder (O_TMPFILE), write-locked. It
//     gets a name (the prefix and six letters, by linkat) only when it is
//     kept, and is renamed over the result at once. A killed run leaves
//     nothing behind.
//   - A file system without unnamed files (vfat, exfat, some network file
//     systems): a named file, created under a name no clean-up takes for a
//     leftover (the work name and "~"), write-locked, only then renamed to
//     its work name, and removed when a signal ends the program
//     (Termination.h).
//   - Windows: a named file opened for writing and deletion, shared for
//     reading only, and marked for deletion on close until it is kept: it
//     goes however the program ends.
//
// Keep looks at the entry at the result's name once more, right before the
// rename: when it is no longer the one the caller compared, nothing is
// renamed and the caller learns what stands there now, to compare that
// instead. Where there was no entry, the rename never replaces one that
// came meanwhile. After the rename the result's name must lead to this
// very file (32 otherwise), and the rename is brought to the disk. On
// Windows the result is then held open for reading, shared for reading
// only, until the object goes: nothing can replace, move, delete or write
// it meanwhile, and others may still read it.
//
// A leftover is a regular file named the prefix and exactly six letters of
// UniqueName's, owned by the user running (POSIX), that can be opened and
// locked. Anything else with a similar name is left alone; one that another
// run holds is in use (32).
//
//   WorkFile work;
//   WorkFile::Create(plate, ".r.fasta.tidewell-", "r.fasta", 0666, work)  => ok, work.Name() == "" (unnamed)
//   work.Output().Write("...", n)
//   EntryInfo compared;  plate.Inspect("r.fasta", compared);  ... its contents compared ...
//   work.Keep(compared, changed)   => ok, !changed: r.fasta is the work file
//   (r.fasta replaced by another program after `compared` was taken)
//   work.Keep(compared, changed)   => ok, changed, compared: what stands there now; nothing renamed
//   work.InPlace()                 => true while r.fasta is the file kept, its size unchanged
//   WorkFile::CheckLeftover(plate, ".r.fasta.tidewell-", ".r.fasta.tidewell-AB.seq", leftover) => ok, !leftover
#pragma once

#include <string>

#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/File.h"
#include "platform/FileState.h"
#include "platform/Status.h"
#include "platform/Termination.h"

namespace tw {

class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile() { Discard(); }
  WorkFile(WorkFile &&other) noexcept;
  WorkFile &operator=(WorkFile &&other) noexcept;
  WorkFile(const WorkFile &) = delete;
  WorkFile &operator=(const WorkFile &) = delete;

  // Creates the work file of the result `resultName` of `folder`, which
  // must stay open while the object lives, with the permission bits given
  // (less the umask where the file is named by its creation).
  static Status Create(const Directory &folder, const std::string &prefix, const std::string &resultName,
                       unsigned permissions, WorkFile &work);

  bool IsOpen() const { return file_.IsOpen(); }
  File &Output() { return file_; }
  // The work file's name in the folder; empty while it has none, and once
  // it is kept.
  const std::string &Name() const { return name_; }
  bool Kept() const { return kept_; }

  // Gives the work file the owner and group of the regular file now at the
  // result's name, as far as the user running may (root: both; others: the
  // group, when they belong to it). Nothing on Windows.
  void KeepOwnerOfResult() noexcept;

  // Renames the work file over the result when the entry at the result's
  // name is still `compared` (Directory::Inspect, a link not followed);
  // otherwise sets `changed`, puts what stands there now into `compared`
  // and renames nothing. A rename that fails leaves the work file as it
  // was. Once renamed, checks that the result's name leads to this file
  // and brings the rename to the disk: on POSIX the file is closed and the
  // folder synced; on Windows the file is flushed and closed, and the
  // result held (above).
  Status Keep(EntryInfo &compared, bool &changed);

  // After Keep: true while the result's name leads to the file kept, its
  // size unchanged.
  bool InPlace() const;

  // Empties and removes a work file not kept (a named one only while its
  // name still leads to it); lets a kept one go. Never fails.
  void Discard() noexcept;

  // Whether the entry `name` is a leftover work file of `prefix`; 32 when
  // it is one that a running run holds. Changes nothing.
  static Status CheckLeftover(const Directory &folder, const std::string &prefix, const std::string &name,
                              bool &isLeftover);

  // Removes the entry `name` when it is a leftover, through the lock that
  // proves it one; anything else is left as it is.
  static Status RemoveLeftover(const Directory &folder, const std::string &prefix, const std::string &name);

 private:
  // Each system's half.
  Status OpenNew(unsigned permissions);  // file_, and name_ for a named file
  // Renames over the result, replacing what is there only with `replace`;
  // `taken` when an entry came where there was none (nothing renamed).
  Status RenameOverResult(bool replace, bool &taken);
  Status AfterRename();  // brings the rename to the disk
  void Remove() noexcept;  // empties and removes a file not kept

  // True when the entry `name` of the folder, not followed, is the file in
  // `state` (with `sameSize`, of its size too).
  static bool NameLeadsTo(const Directory &folder, const std::string &name, const FileState &state,
                          bool sameSize = false);
  static constexpr Status kNotTheWorkFile = {kErrSharingViolation, 0,
                                             "The file at the result's name is not the one written"};

  const Directory *folder_ = nullptr;
  std::string prefix_;
  std::string resultName_;
  std::string name_;
  File file_;
  bool kept_ = false;
  FileState keptState_;  // the file kept, as it was renamed
  TerminationCleanup removeOnTermination_;
};

}  // namespace tw
