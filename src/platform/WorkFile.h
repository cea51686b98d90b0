// The work file a result is written into, and the leftovers of runs that
// were killed.
//
// The work file is the run's alone from the moment it exists:
//   - Linux: an unnamed file of the folder (O_TMPFILE), write-locked. It
//     gets a name (".<result>.tidewell-" and six letters, by linkat) only
//     when it is whole and synced, and is renamed over the result at once.
//     A killed run leaves nothing behind.
//   - A file system without unnamed files (vfat, exfat, some network file
//     systems): a named file, created under a name no clean-up takes for a
//     leftover (the work name and "~"), write-locked, and only then renamed
//     to its work name.
//   - Windows: a named file opened for writing and deletion, shared for
//     reading only, and marked for deletion on close until it is kept; it
//     is renamed over the result through its handle.
// Once renamed, the entry at the result's name is checked to be this very
// file (its file ID): otherwise Keep fails (32) and nothing may be deleted.
//
// A leftover is a regular file named the prefix and exactly six letters of
// UniqueName's, owned by the user running (POSIX), that can be opened and
// locked. Anything else with a similar name is left alone; one that another
// run holds is in use (32).
//
//   WorkFile::Create(dir, ".r.fasta.tidewell-", 0600, f, name)  => ok, name == "" (unnamed)
//   WorkFile::Keep(dir, f, ".r.fasta.tidewell-", name, "r.fasta") => ok, r.fasta is f
//   WorkFile::CheckLeftover(dir, prefix, ".r.fasta.tidewell-AB.seq", leftover) => ok, !leftover
#pragma once

#include <cstdint>
#include <string>

#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/Status.h"

namespace tw {

class WorkFile {
 public:
  // Creates the work file with the permission bits given (less the umask
  // where the file is named by its creation). `name` is empty for an
  // unnamed file.
  static Status Create(const Directory &folder, const std::string &prefix, unsigned permissions,
                       File &file, std::string &name);

  // Names an unnamed work file, renames it over `resultName`, and checks
  // that the result's name leads to it. `name` is the work file's name
  // from then on (empty again once the rename is done). `renamed` tells
  // whether the rename was done, also when the check then fails.
  static Status Keep(const Directory &folder, File &file, const std::string &prefix,
                     std::string &name, const std::string &resultName, bool &renamed);

  // Empties and removes the work file (a named one only while its name
  // still leads to it) and closes it. Never fails.
  static void Discard(const Directory &folder, File &file, std::string &name) noexcept;

  // Whether the entry `name` is a leftover work file of `prefix`; 32 when
  // it is one that a running run holds. Changes nothing.
  static Status CheckLeftover(const Directory &folder, const std::string &prefix,
                              const std::string &name, bool &isLeftover);

  // Removes the entry `name` when it is a leftover, through the lock that
  // proves it one; anything else is left as it is.
  static Status RemoveLeftover(const Directory &folder, const std::string &prefix,
                               const std::string &name);

  // Marks the folder's result `resultName` as written by this run, so that
  // a second run of the same result is refused (32) while this one lasts;
  // released by Unlock or when the folder is closed. On Windows the work
  // file's own name does this, and these do nothing.
  static Status Lock(const Directory &folder, const std::string &resultName);
  static void Unlock(const Directory &folder, const std::string &resultName) noexcept;

  // Gives the work file the owner and group of the regular file now at
  // `resultName`, as far as the user running may (root: both; others:
  // the group, when they belong to it). Nothing on Windows.
  static void KeepOwner(const Directory &folder, File &file, const std::string &resultName) noexcept;

  // True when output to `name` goes to a device, written through: on
  // POSIX the null device (1:3), also through a link; on Windows a device
  // name (NUL, CON, ...). A link to any other device is no such name.
  static bool IsWrittenThrough(const Directory &folder, const std::string &name);
};

}  // namespace tw
