#include "fasta/BuildRun.h"

#include <climits>
#include <new>

#include "cleanup/DeleteFilesByExt.h"
#include "cleanup/FilesRead.h"
#include "fasta/Failures.h"
#include "fasta/SeqFile.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"
#include "platform/SignalHold.h"

namespace tw {
namespace {

int ClampToInt(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// The path of an entry of the folder, for messages: the folder's own path
// made absolute, then the entry's path as it is. Never looked up as a whole
// (on Windows "nul.seq" of the folder would become the device).
std::string FullPath(std::string_view folder, std::string_view name) {
  return EntryPath(AbsolutePath(folder), name);
}

// The chosen folder, opened once. One that is missing by now reads as the
// output's folder being missing ("Invalid filename."), as on Windows.
void OpenChosenFolder(const std::string &folder, Directory &dir) {
  const Status status = Directory::Open(folder, dir);
  if (!status.ok()) throw EInOutError(CodeOfMissingFolder(status));
}

void RefuseLineBreaksInNames(std::string_view folder, const StringList &names) {
  for (const std::string &name : names) {
    if (name.find_first_of("\r\n") != std::string::npos) throw ENameError(FullPath(folder, name));
  }
}

// One record: the header, then the file's lines as they are read. What
// the deletion needs to know of the file is kept in `read` (when the run
// will delete): its state when it was opened, and whether all of its data
// went in (no NUL cut it short, and exactly the size it had then was read).
// A file changed in any way since then no longer has that state. `path`
// names the file in messages.
void WriteRecord(const Directory &dir, const std::string &name, const std::string &path,
                 FastaFile &output, SeqFileReader &reader, FilesRead *read) {
  File file;
  reader.Open(dir, name, path, file);  // a file that cannot be opened gets no header
  std::string header = ">";
  header.append(name);
  WriteFastaLine(output, header);
  const ReadExtent got = reader.Read(file, output, path);
  if (read != nullptr) read->Add(name, file.StateAtOpening(), got);
}

// The host's stop at a safe point: the run ends here like a failure.
void StopIfRequested(BuildRunHost &host) {
  if (host.StopRequested()) throw EStopped();
}

// The records of the names, in order; `atEachFile` runs before each file
// is read (the run's progress step and its safe point), and the host gets
// its turns inside a long file too, block by block.
template <class AtEachFile>
void WriteRecords(BuildRunHost &host, const Directory &dir, std::string_view folder, const StringList &names,
                  FastaFile &output, bool deleting, FilesRead &read, AtEachFile atEachFile) {
  // Only the deletion looks at what was read, and at the fingerprints.
  SeqFileReader reader(kSeqBlockSize, deleting ? Fingerprinting::On : Fingerprinting::Off,
                       [&host] { StopIfRequested(host); });
  for (const std::string &name : names) {
    const std::string path = JoinPath(folder, name);
    try {
      atEachFile();
      WriteRecord(dir, name, path, output, reader, deleting ? &read : nullptr);
    } catch (const std::bad_alloc &) {
      throw EOutOfMemory(AbsolutePath(path));
    }
  }
}

std::string Counted(std::size_t n, std::string_view thing) {
  return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

std::string_view ReasonText(KeepReason reason) {
  switch (reason) {
    case KeepReason::ChangedSinceRead: return "changed since it was read";
    case KeepReason::ArrivedDuringRun: return "arrived during the run";
    case KeepReason::CutAtNul: return "cut short by a NUL byte";
    case KeepReason::None: break;
  }
  return {};
}

// The log's line for what the clean-up kept, or "" when it kept nothing.
//   "Kept 2 .seq files: 1 changed since it was read, 1 arrived during the run."
std::string KeptLine(const DeletionReport &report) {
  std::string reasons;
  const auto add = [&](std::size_t n, KeepReason why) {
    if (n == 0) return;
    if (!reasons.empty()) reasons += ", ";
    reasons += std::to_string(n) + " " + std::string(ReasonText(why));
  };
  add(report.changedSinceRead, KeepReason::ChangedSinceRead);
  add(report.arrivedDuringRun, KeepReason::ArrivedDuringRun);
  add(report.cutAtNul, KeepReason::CutAtNul);
  const std::string mounts = Counted(report.otherMounts, "folder") + " on another file system";
  if (report.Kept() == 0) {
    return report.otherMounts == 0 ? "" : "Kept the .seq files of " + mounts + ".";
  }
  std::string line = "Kept " + Counted(report.Kept(), ".seq file") + ": " + reasons;
  if (report.otherMounts > 0) line += "; and those of " + mounts;
  return line + ".";
}

// The log's line for what the clean-up deleted.
//   "Deleted 97 .seq files; 1 of them in a subfolder, in no FASTA."
//   "Deleted 96 .seq files."   "Deleted 2 .seq files, all in subfolders, in no FASTA."
std::string DeletedLine(const DeletionReport &report) {
  const std::size_t all = report.deleted;
  const std::size_t sub = report.deletedInSubfolders;
  std::string line = "Deleted " + Counted(all, ".seq file");
  if (sub == 0) return line + ".";
  if (sub == all) return line + (sub == 1 ? ", in a subfolder" : ", all in subfolders") + ", in no FASTA.";
  return line + "; " + std::to_string(sub) + " of them in " + (sub == 1 ? "a subfolder" : "subfolders") +
         ", in no FASTA.";
}

constexpr std::string_view kLogCleanUpStopped =
    "The clean-up was stopped: the .seq files it had not deleted yet were kept.";

// The lines for what the clean-up kept: how many files and why, the
// subfolders it could not read or that left the tree (nothing is skipped
// in silence), files an earlier clean-up left in its hold, files kept
// under another name, and the file that stopped it.
//   "Kept the .seq files of 1 folder that could not be read: "/p/sub": Permission denied."
void ReportKept(BuildRunHost &host, std::string_view folder, const DeletionReport &report) {
  if (const std::string kept = KeptLine(report); !kept.empty()) host.AppendKeptLine(kept);
  const auto quoted = [&](std::string_view path) {
    std::string text(1, '"');
    text += FullPath(folder, path);
    return text + '"';
  };
  if (!report.unreadFolders.empty()) {
    std::string line = "Kept the .seq files of " + Counted(report.unreadFolders.size(), "folder") +
                       " that could not be read: ";
    for (std::size_t i = 0; i < report.unreadFolders.size(); ++i) {
      const UnreadFolder &unread = report.unreadFolders[i];
      if (i > 0) line += "; ";
      line += quoted(unread.path) + ": " + StatusText(unread.status);
    }
    host.AppendKeptLine(line + ".");
  }
  if (!report.leftTheTree.empty()) {
    const std::size_t n = report.leftTheTree.size();
    std::string line = "Kept the .seq files of " + Counted(n, "folder") + (n == 1 ? " that was" : " that were") +
                       " moved, replaced or removed during the clean-up: ";
    for (std::size_t i = 0; i < n; ++i) line += (i > 0 ? ", " : "") + quoted(report.leftTheTree[i]);
    host.AppendKeptLine(line + ".");
  }
  for (const std::string &path : report.leftInHold) {
    host.AppendKeptLine("Kept " + quoted(path) + ": an earlier clean-up was cut short in deleting it; its name is lost.");
  }
  for (const KeptUnder &kept : report.keptUnder) {
    host.AppendKeptLine("The changed file " + quoted(kept.path) + " was kept as \"" + kept.name +
                        "\": a new file took its name meanwhile.");
  }
  if (!report.stoppedAt.empty()) {
    host.AppendKeptLine("The clean-up stopped at " + quoted(report.stoppedAt) + ": " + StatusText(report.stopStatus) +
                        ".");
  }
}

// The chosen folder's .seq files that went whole into the result, and every
// .seq file of its subfolders, on its own mount, while the result stays in
// place. A stop of the host, or an ending signal (held back until the file
// in hand is deleted or back under its name), ends it between two files.
void DeleteSeqFiles(BuildRunHost &host, const Directory &dir, std::string_view folder, const FilesRead &read,
                    const FastaFile &output, const std::string &resultFile) {
  SignalHold signals;
  DeletionRules rules;
  rules.readInStart = &read;
  rules.stopRequested = [&] { return signals.Pending() || host.StopRequested(); };
  rules.resultInPlace = [&output] { return FastaResultInPlace(output); };
  DeletionReport report;
  // A refused deletion ends the clean-up, not the run: the result is whole
  // and on disk; the log says which file stopped it.
  DeleteFilesByExt(dir, std::string(kSeqExtension), rules, report);
  ReportKept(host, folder, report);
  if (report.resultReplaced) {
    host.AppendKeptLine("The clean-up was stopped: " + resultFile +
                        " was replaced by another program; the .seq files it had not deleted yet were kept.");
  }
  host.AppendLog(DeletedLine(report));
  host.CleanUpEnded({.deleted = report.deleted,
                     .inSubfolders = report.deletedInSubfolders,
                     .kept = report.KeptSeqFiles(),
                     .keptAnything = report.KeptAnything()});
  if (report.stopRequested) host.AppendKeptLine(kLogCleanUpStopped);
  // A signal ends the program here, as it asks; a stop of the host's ends
  // the run.
  signals.EndAsAsked();
  if (report.stopRequested) throw EStopped(report.KeptSeqFiles());
}

// Shows why the run cannot go on, then stops it silently.
[[noreturn]] void Stop(BuildRunHost &host, std::string_view message) {
  host.ShowMessage(message, MessageKind::Stop);
  host.Abort();
}

// The input checks, each with its message and the silent stop.
void CheckInputs(BuildRunHost &host, const std::string &resultName, const std::string &folder) {
  if (resultName.empty()) Stop(host, kMsgNoResultName);
  if (folder.empty()) Stop(host, kMsgNoFolder);
  if (OutputPathTooLong(folder, resultName)) Stop(host, kMsgNameTooLong);
}

// What the run and the dry run take from the host, read once at the start.
struct RunInputs {
  std::string folder;
  std::string resultFile;  // the result name and ".fasta"
  bool deleting = false;
};

// The start of the run and of the dry run alike: the inputs read and
// checked, then the chosen folder opened.
RunInputs StartRun(BuildRunHost &host, Directory &dir) {
  const std::string resultName = host.ResultName();
  RunInputs inputs{.folder = host.SeqFolder(), .resultFile = ResultFileName(resultName)};
  inputs.deleting = host.DeleteOption();
  CheckInputs(host, resultName, inputs.folder);
  OpenChosenFolder(inputs.folder, dir);
  return inputs;
}

// The folder's sequence files, or the reason it cannot be listed where the
// host wants that told.
StringList ListSeqFiles(BuildRunHost &host, const Directory &dir, const std::string &folder) {
  StringList names;
  const Status listed = LoadSeqFileList(dir, names);
  if (!listed.ok() && host.ReportsUnlistableFolder()) {
    throw EListError(AbsolutePath(folder), StatusText(listed));
  }
  return names;
}

}  // namespace

void BuildRunHost::Abort() { throw EAbort(); }

std::string ResultFileName(std::string_view resultName) {
  std::string name(resultName);
  name.append(kFastaExtension);
  return name;
}

std::string OutputPath(std::string_view folder, std::string_view resultName) {
  return JoinPath(folder, ResultFileName(resultName));
}

bool OutputPathTooLong(std::string_view folder, std::string_view resultName) {
  const std::string path = OutputPath(folder, resultName);
  if (PathLength(path) > MaxPathLength()) return true;
  // The components the result name brings (it may hold separators).
  const std::string_view added = std::string_view(path).substr(folder.size() + 1);
  std::size_t start = 0;
  while (start <= added.size()) {
    std::size_t end = added.find(kPathSeparator, start);
    if (end == std::string_view::npos) end = added.size();
    if (PathLength(added.substr(start, end - start)) > MaxNameLength()) return true;
    start = end + 1;
  }
  return false;
}

void RunFastaBuild(BuildRunHost &host) {
  Directory dir;
  const auto [folder, resultFile, deleting] = StartRun(host, dir);
  {
    // Whatever ends the run before the result is kept removes the work file
    // as the output goes; once kept, the result is guarded until it goes.
    FastaFile output;
    CreateFastaFile(output, dir, resultFile, host.OutputBlockSize());
    ProgressRange progress;
    progress.SetPosition(0);
    host.ShowProgress(progress);
    progress.SetMin(0);
    host.ShowProgress(progress);
    const StringList names = ListSeqFiles(host, dir, folder);
    host.SetSeqFileList(names);
    progress.SetMax(ClampToInt(names.size()));
    host.ShowProgress(progress);

    if (names.empty()) {
      DiscardFastaFile(output);
      Stop(host, kMsgNoSeqFiles);
    }
    RefuseLineBreaksInNames(folder, names);

    host.ClearLog();
    host.AppendLog(kLogBuilding);
    FilesRead read;
    WriteRecords(host, dir, folder, names, output, deleting, read, [&] {
      progress.SetPosition(progress.Position() + 1);
      host.ShowProgress(progress);
      StopIfRequested(host);
    });
    StopIfRequested(host);  // asked during the last record: the result stays as it was
    CloseFastaFile(output);

    // Output written through to a device (/dev/null, a terminal) keeps no
    // copy of the sequences, so their files are never deleted after it.
    if (deleting && !output.WritesThrough()) {
      host.AppendLog(kLogDeleting);
      DeleteSeqFiles(host, dir, folder, read, output, resultFile);
    }
  }
  // Asked while the result was put in place: the run is complete, but ends
  // without the message, which would keep the host waiting.
  StopIfRequested(host);
  host.ShowMessage(kMsgDone, MessageKind::Done);
}

void PlanFastaBuild(BuildRunHost &host, FastaPlan &plan) {
  Directory dir;
  const auto [folder, resultFile, deleting] = StartRun(host, dir);
  // The run's output, keeping nothing but what the comparison with an
  // existing result needs: the same refusals, the same lock, the same
  // answer at its close.
  FastaFile output;
  CreateFastaFile(output, dir, resultFile, host.OutputBlockSize(), FastaOutput::PiecesOnly);
  plan.records = ListSeqFiles(host, dir, folder);
  if (plan.records.empty()) Stop(host, kMsgNoSeqFiles);
  RefuseLineBreaksInNames(folder, plan.records);
  FilesRead read;
  WriteRecords(host, dir, folder, plan.records, output, deleting, read, [&] { StopIfRequested(host); });
  CloseFastaFile(output);
  plan.leftovers.clear();
  if (!output.WritesThrough()) {
    for (const std::string &name : LeftoverWorkFiles(dir, resultFile)) plan.leftovers.push_back(FullPath(folder, name));
  }

  plan.deletions.clear();
  plan.keeps.clear();
  plan.keepsAnything = false;
  if (deleting && !output.WritesThrough()) {
    DeletionRules rules;
    rules.dryRun = true;
    rules.readInStart = &read;
    DeletionReport report;
    DeleteFilesByExt(dir, std::string(kSeqExtension), rules, report);
    for (const std::string &path : report.wouldDelete) plan.deletions.push_back(FullPath(folder, path));
    for (const WouldKeep &kept : report.wouldKeep) {
      plan.keeps.push_back(FullPath(folder, kept.path) + ": " + std::string(ReasonText(kept.reason)));
    }
    plan.keepsAnything = report.KeptAnything();
    ReportKept(host, folder, report);
  }
}

}  // namespace tw
