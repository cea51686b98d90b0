// The mark that a run is writing a result of a folder, so that a second
// run of the same result is refused (32) while the first one lasts, its
// dry run included. The result's name is folded to one case (ASCII
// letters) first: "Plate.fasta" and "plate.fasta" are one result to the
// lock, as they are one file where the file system ignores letter case
// (vfat, exfat, Windows).
//   - POSIX: a read lock (OFD) on one byte of the folder, chosen by a hash
//     of the folded name, then a look for another run's lock on it: two
//     runs that take theirs at the same moment are both refused, never
//     both let through. A folder that cannot be locked (ENOLCK, as on some
//     network file systems) is run without: there the work file's look at
//     the result's name right before its rename keeps two runs from losing
//     each other's records (WorkFile.h).
//   - Windows: a named mutex of the folder's identity and that hash; the
//     run that finds it made already is refused. Another machine's run on
//     a shared folder does not see it: there the same look stands.
// Released by Release, when the object goes, or when the program ends.
//
//   ResultLock lock;
//   ResultLock::Take(plate, "Plate.fasta", lock)    => ok
//   ResultLock::Take(plate, "plate.fasta", other)   => Status{32}, while `lock` lives
#pragma once

#include <cstdint>
#include <string>

#include "platform/Descriptor.h"
#include "platform/Directory.h"
#include "platform/Status.h"

namespace tw {

class ResultLock {
 public:
  ResultLock() = default;
  ~ResultLock() { Release(); }
  ResultLock(const ResultLock &) = delete;
  ResultLock &operator=(const ResultLock &) = delete;

  // `folder` must stay open while the lock is held.
  static Status Take(const Directory &folder, const std::string &resultName, ResultLock &lock);

  void Release() noexcept;

 private:
  // The hash of the folded name: what two names of one result share.
  static std::uint64_t KeyOf(const std::string &resultName);

  const Directory *folder_ = nullptr;  // POSIX: the folder whose byte is held
  std::uint64_t key_ = 0;
  Descriptor mutex_;  // Windows
};

}  // namespace tw
