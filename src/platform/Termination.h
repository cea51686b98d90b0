// Leaving no half-written file behind when the program is ended early.
//
// While a run writes its result into a named work file (WorkFile.h: where
// the file system has no unnamed files), that file is registered here. When
// SIGINT, SIGTERM or SIGHUP ends the program, or it calls exit() in the
// middle of a run (the window system gone), the file is removed first; the
// program then ends as the signal would have ended it. A signal that was
// ignored when the program started (nohup) stays ignored. An unnamed work
// file needs none of this: it goes with the program. Windows needs none of
// it either, and nothing is registered there: the work file is marked for
// deletion on close until it is kept, and goes however the program ends.
//
//   InstallTerminationCleanup();              // once, at start-up
//   TerminationCleanup guard;
//   guard.Arm(folder, ".r.fasta.tidewell-Q7F2K9");
//   ...                                       // SIGTERM here: the file is removed
//   guard.Disarm();                           // before the file is renamed
#pragma once

#include <string>

namespace tw {

class Directory;

void InstallTerminationCleanup();

// One file at a time, for the whole process. The folder must stay open
// while armed.
class TerminationCleanup {
 public:
  TerminationCleanup() = default;
  ~TerminationCleanup() { Disarm(); }
  TerminationCleanup(const TerminationCleanup &) = delete;
  TerminationCleanup &operator=(const TerminationCleanup &) = delete;

  void Arm(const Directory &folder, const std::string &name);
  void Disarm();
  bool Armed() const { return armed_; }

 private:
  bool armed_ = false;
};

}  // namespace tw
