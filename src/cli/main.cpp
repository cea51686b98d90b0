// tidewell-cli: the build run for scripts and pipelines.
//
//   tidewell-cli [--delete] [--dry-run] FOLDER RESULT_NAME
//
// Exit status: 0 after "Done!!!"; 1 when the run stops at an input check or
// finds no .seq file; 2 when a file failure ends it (an existing result
// that it would not write again whole among them); 3 after "Done!!!" when
// the deletion kept some .seq files; 64 for a wrong command
// line; 66 when FOLDER is missing, not a folder or cannot be searched; 74
// when the log or a message cannot be written to stdout or stderr before
// anything is deleted. Once the deletion has begun the status is the
// deletion's (0 or 3), whatever the streams do. SIGINT, SIGTERM and
// SIGHUP end it as they would any program, after its work file is removed;
// on Windows Ctrl-C and Ctrl-Break do. During the deletion they wait for
// the file in hand (SignalHold.h).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliHost.h"
#include "fasta/Failures.h"
#include "recording/RecordingHost.h"
#include "fasta/ShownMessage.h"
#include "platform/CommandLine.h"
#include "platform/ErrorCode.h"
#include "platform/FolderCheck.h"
#include "platform/Signals.h"
#include "platform/StandardStreams.h"
#include "platform/Terminal.h"
#include "platform/Termination.h"

#ifndef TIDEWELL_VERSION
#define TIDEWELL_VERSION "unknown"
#endif

namespace {

constexpr int kExitDone = 0;
constexpr int kExitStopped = 1;
constexpr int kExitFailed = 2;
constexpr int kExitKept = 3;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;
constexpr int kExitStreamFailed = 74;

constexpr const char *kUsage = "usage: tidewell-cli [--delete] [--dry-run] FOLDER RESULT_NAME\n";

// The option list and the exit statuses are also those of the manual page,
// entry for entry (scripts/check-help-page compares them).
constexpr const char *kHelp =
    "usage: tidewell-cli [--delete] [--dry-run] FOLDER RESULT_NAME\n"
    "\n"
    "Gathers the .seq files of FOLDER into one FASTA file, FOLDER/RESULT_NAME.fasta:\n"
    "each file becomes a record, '>' and the file's name, then the file's lines,\n"
    "every line ending in CR LF. The result is written to a temporary file in\n"
    "FOLDER (without a name, where the file system allows) and renamed over\n"
    "RESULT_NAME.fasta only when it is complete and synced, so an existing\n"
    "result is replaced whole or not at all; and only when this run writes\n"
    "all of it again, record for record, byte for byte. A result that holds\n"
    "anything the run would lose or change (records of .seq files an earlier\n"
    "--delete removed, another plate under the same names) is never replaced:\n"
    "the run refuses (status 2), the result and the .seq files as they were,\n"
    "until another RESULT_NAME is chosen or the file is moved away.\n"
    "\n"
    "Options:\n"
    "  --delete    once the result is on disk, delete the .seq files of FOLDER\n"
    "              that went whole into it and are unchanged since they were\n"
    "              read, and every .seq file of its subfolders while they stand\n"
    "              where they stood in FOLDER; never across a mount point,\n"
    "              never through a link; it stops, keeping the rest, should the\n"
    "              result be replaced meanwhile; then say how many were deleted\n"
    "  --dry-run   create, change and delete nothing: read the .seq files as\n"
    "              the run would, refuse what it would refuse, and print the\n"
    "              records it would write, the leftover work files it would\n"
    "              remove and, with --delete, the files it would delete and\n"
    "              those it would keep, with why\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and the licence and exit\n"
    "  --          end the options: FOLDER and RESULT_NAME follow\n"
    "\n"
    "The log and \"Done!!!\" go to standard output, other messages to standard\n"
    "error.\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    stopped at an input check, or no .seq file in FOLDER\n"
    "  2    a file failure ended the run, or an existing result would lose or\n"
    "       change records; an existing result is left as it was\n"
    "  3    done, but some .seq files that --delete was to delete were kept\n"
    "       (with --dry-run: would be kept)\n"
    "  64   a wrong command line\n"
    "  66   FOLDER is missing, not a folder, or cannot be searched\n"
    "  74   writing the log or a message failed before anything was deleted\n"
    "Once the deletion has begun the status is the deletion's, 0 or 3: a line\n"
    "that cannot be written then is reported on standard error where it can\n"
    "be, and changes nothing else.\n"
    "Ended by SIGINT, SIGTERM or SIGHUP, it dies of that signal (128+n in a\n"
    "shell) and leaves the result as it was; during the deletion, once the\n"
    "file in hand is deleted or back under its name.\n"
    "\n"
    "See tidewell-cli(1).\n";

constexpr const char *kVersion =
    "tidewell-cli " TIDEWELL_VERSION "\n"
    "Copyright (c) 2026 the TIDEWELL developers\n"
    "Free software under the MIT licence: no warranty.\n";

struct CommandLine {
  bool help = false;
  bool version = false;
  bool deleteOption = false;
  bool dryRun = false;
  std::vector<std::string> operands;
  std::string error;
};

CommandLine Parse(const std::vector<std::string> &args) {
  CommandLine line;
  bool options = true;
  for (const std::string &arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      line.help = true;
    } else if (options && arg == "--version") {
      line.version = true;
    } else if (options && arg == "--delete") {
      line.deleteOption = true;
    } else if (options && arg == "--dry-run") {
      line.dryRun = true;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      line.error = "unknown option " + arg;
    } else {
      line.operands.push_back(arg);
    }
  }
  if (line.error.empty() && !line.help && !line.version && line.operands.size() != 2) {
    line.error = line.operands.size() < 2 ? "missing operand" : "too many operands";
  }
  return line;
}

// The records a run would write, one name a line, then the files it would
// delete and those it would keep, each under a heading of their own. Gives
// the exit status the run would give.
int PrintPlan(tw::cli::CliHost &host) {
  tw::FastaPlan plan;
  tw::PlanFastaBuild(host, plan);
  for (const std::string &name : plan.records) host.AppendLog(name);
  if (!plan.leftovers.empty()) {
    host.AppendLog("Would remove:");
    for (const std::string &path : plan.leftovers) host.AppendLog(path);
  }
  if (!host.DeleteOption()) return kExitDone;
  host.AppendLog("Would delete:");
  for (const std::string &path : plan.deletions) host.AppendLog(path);
  if (!plan.keeps.empty()) {
    host.AppendLog("Would keep:");
    for (const std::string &line : plan.keeps) host.AppendLog(line);
  }
  return plan.keepsAnything ? kExitKept : kExitDone;
}

}  // namespace

int main(int argc, char **argv) {
  // Before any file is opened: no file of the run may become stdout.
  tw::OpenMissingStandardStreams();
  tw::IgnoreBrokenPipeSignal();
  tw::WriteStandardStreamsAsUtf8();
  // A file-size limit then fails the write (a full disk) instead of killing
  // the program with its output half-written.
  tw::IgnoreFileSizeSignal();
  tw::InstallTerminationCleanup();
  const CommandLine line = Parse(tw::CommandLineArguments(argc, argv));
  if (!line.error.empty()) {
    std::fprintf(stderr, "tidewell-cli: %s\n%s", line.error.c_str(), kUsage);
    return kExitUsage;
  }
  if (line.help || line.version) {
    std::fputs(line.help ? kHelp : kVersion, stdout);
    return std::fflush(stdout) == 0 ? kExitDone : kExitStreamFailed;
  }
  // An empty FOLDER is left to the run's own input check.
  const std::string &folder = line.operands[0];
  if (!folder.empty()) {
    const tw::Status status = tw::CheckFolder(folder);
    if (!status.ok()) {
      std::fprintf(stderr, "tidewell-cli: %s: %s\n", folder.c_str(),
                   tw::StatusText(status).c_str());
      return kExitNoInput;
    }
  }

  tw::cli::CliHost host(line.operands[0], line.operands[1], line.deleteOption,
                        tw::StandardErrorIsTerminal());
  try {
    if (line.dryRun) return PrintPlan(host);
    tw::RunRecorded(host);
    return host.KeptFiles() ? kExitKept : kExitDone;
  } catch (const tw::EAbort &) {
    return kExitStopped;
  } catch (const tw::cli::StreamFailure &failure) {
    host.ShowError(std::string("tidewell-cli: ") + failure.what());
    return kExitStreamFailed;
  } catch (const std::exception &failure) {
    host.ShowError(tw::ShownMessage(tw::MessageOf(failure)));
    return kExitFailed;
  }
}
