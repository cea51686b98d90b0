// The program ended by a signal in the middle of a record: Ctrl-C, SIGTERM
// from a service manager, SIGHUP from a closed terminal, SIGKILL from the
// OOM killer. The run goes on in a child process of the test, as the
// window runs it (128-byte blocks, the delete option on), and the signal
// comes for real from inside the write of a chosen block.
//
// An earlier result keeps its bytes; the work file is removed before the
// program ends as the signal ends it. After SIGKILL, which no program can
// catch, the work file stays behind, hidden, and the next run of the same
// result removes it. During the deletion a signal waits for the file in
// hand: no file is ever left under its private name.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "recording/RecordingHost.h"
#include "hardening/Fasta.h"
#include "support/FaultInjection.h"
#include "support/HookedHost.h"
#include "hardening/Tree.h"
#include "platform/posix/SysCalls.h"
#include "platform/Termination.h"
#include "support/ChildCli.h"

namespace tw {
namespace {

using namespace test;

Records ThreePlate() {
  return {{"a.seq", Bases(700)}, {"b.seq", Bases(300, 'C')}, {"c.seq", Bases(200, 'G')}};
}

// The result of a run before b.seq and c.seq came.
const std::string kEarlier = ExpectedFasta({ThreePlate()[0]});

// The signal raised from inside the third write: a.seq's record is then half
// written. Static, as the seam holds plain function pointers.
int signalToRaise = 0;

// Runs the window's build run in a child that `ignored` signals are ignored
// in from its start, raising signalToRaise in its third write; gives the
// child's wait status.
int RunChild(const Plate &plate, int ignored = 0) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  if (ignored != 0) ::signal(ignored, SIG_IGN);
  InstallTerminationCleanup();
  sys::SysCalls calls = sys::Sys();
  calls.write = [](int fd, const void *buffer, size_t count) -> ssize_t {
    static int writes = 0;
    if (++writes == 3) ::raise(signalToRaise);
    return sys::RealSysCalls().write(fd, buffer, count);
  };
  sys::ScopedSysCalls seam(calls);
  HookedHost host(plate.folder, "out");
  const Outcome outcome = RunInProcess(host);
  ::_exit(outcome.ending == Ending::Done ? 0 : 1);
}

TEST(Termination, ASignalMidRecordLeavesTheEarlierResultAndNoWorkFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    Plate plate;
    Fill(plate, ThreePlate());
    plate.Write("out.fasta", kEarlier);
    const Tree before = Snapshot(plate.folder);

    signalToRaise = signal;
    const int status = RunChild(plate);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended as the signal ends a program";
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Snapshot(plate.folder), before);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(Termination, ASignalIgnoredFromTheStartStaysIgnored) {
  // As under nohup: the run goes on to its end.
  Plate plate;
  Fill(plate, ThreePlate());
  signalToRaise = SIGHUP;
  const int status = RunChild(plate, SIGHUP);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta(ThreePlate()));
}

TEST(Termination, AfterSigkillNothingOrALeftoverTheNextRunRemoves) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed work file" : "named work file, as on vfat");
    Plate plate;
    Fill(plate, ThreePlate());
    plate.Write("out.fasta", kEarlier);
    std::optional<NoUnnamedFiles> named;
    if (!unnamed) named.emplace();
    signalToRaise = SIGKILL;
    const int status = RunChild(plate);
    named.reset();
    ASSERT_TRUE(WIFSIGNALED(status));
    Tree left = Snapshot(plate.folder);
    EXPECT_EQ(TakeWorkFiles(left).size(), unnamed ? 0u : 1u) << "an unnamed file goes with the program";
    EXPECT_EQ(left.at("out.fasta"), FileEntry(kEarlier));

    const ChildResult next = RunCli({plate.folder, "out"});
    EXPECT_EQ(next.status, 0) << next.err;
    left = Snapshot(plate.folder);
    EXPECT_TRUE(TakeWorkFiles(left).empty());
    EXPECT_EQ(left.at("out.fasta"), FileEntry(ExpectedFasta(ThreePlate())));
  }
}

// The signal raised right after a.seq was moved aside for its deletion,
// in a child that records the run (RecordingHost.h) into `record`; gives
// the child's wait status.
int signalInHold = 0;

int SignalDuringTheDeletion(const Plate &plate, const std::string &record, bool ignored = false) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  if (ignored) ::signal(signalInHold, SIG_IGN);
  ::setenv(kRecordVariable, record.c_str(), 1);
  InstallTerminationCleanup();
  sys::SysCalls calls = sys::Sys();
  calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
    const int moved = sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    if (moved == 0 && std::string_view(oldpath) == "a.seq") ::raise(signalInHold);
    return moved;
  };
  sys::ScopedSysCalls seam(calls);
  HookedHost host(plate.folder, "out");
  try {
    RunRecorded(host);
  } catch (...) {
  }
  ::_exit(0);
}

TEST(Termination, ASignalDuringTheDeletionWaitsForTheFileInHand) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    Plate plate;
    Fill(plate, ThreePlate());
    plate.Write("sub/d.seq", "T\n");
    TempDir records;
    const std::string record = records / "run";

    signalInHold = signal;
    const int status = SignalDuringTheDeletion(plate, record);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended as the signal ends a program";
    EXPECT_EQ(WTERMSIG(status), signal);
    // a.seq, in hand, went; nothing after it; no private name.
    EXPECT_EQ(Snapshot(plate.folder), (Tree{{"b.seq", FileEntry(Bases(300, 'C'))},
                                            {"c.seq", FileEntry(Bases(200, 'G'))},
                                            {"out.fasta", FileEntry(ExpectedFasta(ThreePlate()))},
                                            {"sub", "folder"},
                                            {"sub/d.seq", FileEntry("T\n")}}));
    const std::string said = ReadBytes(record);
    EXPECT_NE(said.find("AppendLog \"Deleted 1 .seq file.\"\n"
                        "CleanUpEnded deleted 1 in-subfolders 0 kept 3 kept-anything\n"
                        "AppendKeptLine \"The clean-up was stopped: the .seq files it had not deleted yet were kept.\"\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("\nend "), std::string::npos) << "no end of its own: the signal ended it";
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(Termination, ASignalIgnoredFromTheStartStaysIgnoredDuringTheDeletion) {
  Plate plate;
  Fill(plate, ThreePlate());
  TempDir records;
  signalInHold = SIGHUP;
  const int status = SignalDuringTheDeletion(plate, records / "run", /*ignored=*/true);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(Snapshot(plate.folder), (Tree{{"out.fasta", FileEntry(ExpectedFasta(ThreePlate()))}}));
  EXPECT_NE(ReadBytes(records / "run").find("ShowMessage Done \"Done!!!\"\nend done\n"), std::string::npos);
}

}  // namespace
}  // namespace tw
