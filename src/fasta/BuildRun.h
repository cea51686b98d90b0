// The build run: from a folder's sequence files to its FASTA file.
//
// Written once; it talks to its host (the main window, or tidewell-cli)
// through BuildRunHost, which holds exactly what the run needs of a window.
//
// The run works inside the chosen folder, opened once. No .seq file: "No
// .seq files in this folder!" and a silent stop, nothing created or
// changed. Otherwise one record per listed name into the output
// (FastaFile.h), which replaces an existing result only when that holds
// nothing this run did not write again (ResultRecords.h); with the delete
// option, the clean-up of the folder's tree once the result is on disk,
// stopped should the result be replaced meanwhile; last "Done!!!".
//
// A failure, or a stop the host asks for at a safe point (StopRequested,
// silent: EStopped), leaves an existing result as it was and no partial
// FASTA, deletes nothing, and reaches the host as the failure itself
// (Failures.h). During the clean-up a stop, or SIGINT, SIGTERM or SIGHUP
// (SignalHold.h), ends it after the file in hand; what it kept is counted
// for the host (CleanUpEnded, EStopped's count).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fasta/FastaFile.h"
#include "fasta/FileList.h"
#include "fasta/ProgressRange.h"

namespace tw {

inline constexpr std::string_view kMsgNoResultName = "Please input the savefile name!";
inline constexpr std::string_view kMsgNoFolder = "Please load your folder!";
inline constexpr std::string_view kMsgNameTooLong = "The savefile name is too long!";
inline constexpr std::string_view kMsgNoSeqFiles = "No .seq files in this folder!";
inline constexpr std::string_view kMsgDone = "Done!!!";
inline constexpr std::string_view kLogBuilding = "Building your fasta files...";
inline constexpr std::string_view kLogDeleting = "Waiting for delete seq files......";
inline constexpr std::string_view kFastaExtension = ".fasta";

// What the clean-up did: the .seq files it deleted, how many of those were
// in subfolders (and so in no FASTA file), how many it kept that it knows
// of, and whether it kept anything it was to delete (also the files of a
// folder it did not enter or could not read, which it does not count).
struct CleanUpCount {
  std::size_t deleted = 0;
  std::size_t inSubfolders = 0;
  std::size_t kept = 0;
  bool keptAnything = false;
};

enum class MessageKind {
  Stop,  // why the run cannot go on; a silent stop follows
  Done,  // "Done!!!"
};

class BuildRunHost {
 public:
  virtual ~BuildRunHost() = default;

  virtual std::string ResultName() const = 0;
  virtual bool DeleteOption() const = 0;
  virtual std::string SeqFolder() const = 0;

  // Takes the names this run listed, in the order of their records.
  virtual void SetSeqFileList(const StringList &names) = 0;

  // Shows the run's progress: called at each change of its range or
  // position, in the order the run makes them.
  virtual void ShowProgress(const ProgressRange &progress) = 0;

  virtual void ClearLog() = 0;
  virtual void AppendLog(std::string_view line) = 0;

  // A line of the log that says what the deletion kept; the window shows it
  // like any other log line.
  virtual void AppendKeptLine(std::string_view line) { AppendLog(line); }

  // Told once the clean-up has ended (also when a stop ended it), after its
  // log lines: what it deleted and kept, as data.
  virtual void CleanUpEnded(const CleanUpCount &) {}

  // Shows a modal message and returns once it has been dismissed. Every
  // message but the last one of a whole run ends the run with a silent stop.
  virtual void ShowMessage(std::string_view text, MessageKind kind) = 0;

  // The silent stop; raises EAbort.
  [[noreturn]] void Abort();

  // Asked at each safe point of a run: after each progress step while the
  // records are written, between the blocks of a long file (SeqFile.h: at
  // least every 256 KiB it reads), and between the files of the clean-up. A window
  // lets the system's requests through here (repaints, its close box)
  // without taking the user's input. True when the run is to end at this
  // point, as a close of the window asks: while records are written the run
  // then ends like a failure (the work file removed, an existing result
  // kept); during the clean-up it stops after the file in hand.
  virtual bool StopRequested() { return false; }

  // The block through which the output is written.
  virtual std::size_t OutputBlockSize() const { return kFastaBlockSize; }

  // Whether a folder whose entries cannot be read ends the run with the
  // reason (EListError). When not, it counts as a folder without sequence
  // files, as the window shows it.
  virtual bool ReportsUnlistableFolder() const { return false; }
};

// The output path: folder, the separator, result name, ".fasta".
std::string OutputPath(std::string_view folder, std::string_view resultName);

// True when the system would refuse the output path for its length: the
// whole path, or one of the components the result name adds, too long.
bool OutputPathTooLong(std::string_view folder, std::string_view resultName);

void RunFastaBuild(BuildRunHost &host);

// The result's file name: the result name and ".fasta", as the user typed
// it.  "plate" => "plate.fasta",  "out.fasta" => "out.fasta.fasta"
std::string ResultFileName(std::string_view resultName);

// What a run would do, doing none of it: the same checks, with the same
// messages and the silent stop, the same lock on the result, every listed
// file read as the run reads it and the same comparison with an existing
// result (ELostRecords), then the records it would write (names, in
// order), the leftover work files of the result it would remove, and, with
// the delete option, the files it would delete (absolute paths) and those it
// would keep, each with why ("/plate/n.seq: cut short by a NUL byte"),
// judged by what was read; the lines the run's log would give about what
// it keeps go to the host as the run gives them. Nothing is created,
// changed or deleted; the progress bar
// and the log are not used.
struct FastaPlan {
  StringList records;
  StringList leftovers;
  StringList deletions;
  StringList keeps;
  // The clean-up would keep something it was to delete (a file, or the
  // files of a folder it would not enter or could not read).
  bool keepsAnything = false;
};
void PlanFastaBuild(BuildRunHost &host, FastaPlan &plan);

}  // namespace tw
