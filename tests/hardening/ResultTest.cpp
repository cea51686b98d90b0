// The result and its work file against the user's own next step, a second
// run and a hostile folder: a result that is the only copy of some records
// is never replaced; names that only look like work files, links at the
// result's name and the modes and owner of a replaced result; two runs of
// one result at once. Real, through tidewell-cli and the window's run.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hardening/Fasta.h"
#include "hardening/Tree.h"
#include "platform/Termination.h"
#include "platform/posix/SysCalls.h"
#include "support/ChildCli.h"
#include "support/FaultInjection.h"
#include "support/HookedHost.h"
#include "support/Nodes.h"

namespace tw {
namespace {

using namespace test;

std::string Refusal(const std::string &records) {
  return "out.fasta holds " + records +
         ". Choose another result name, or move out.fasta away.";
}

// SIGINT as the deletion removes its first file: what Ctrl-C leaves.
int InterruptTheDeletion(const Plate &plate) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  InstallTerminationCleanup();
  sys::SysCalls calls = sys::RealSysCalls();
  calls.unlinkat = [](int dirfd, const char *path, int flags) {
    const int removed = sys::RealSysCalls().unlinkat(dirfd, path, flags);
    ::raise(SIGINT);
    return removed;
  };
  sys::ScopedSysCalls seam(calls);
  HookedHost host(plate.folder, "out");
  RunInProcess(host);
  ::_exit(0);
}

TEST(Result, ARerunNeverReplacesTheOnlyCopyOfARecord) {
  const Records plate3 = {{"a.seq", Bases(700)}, {"b.seq", Bases(300, 'C')}, {"c.seq", Bases(200, 'G')}};
  {
    SCOPED_TRACE("SIGINT during the deletion, then the same command");
    Plate plate;
    Fill(plate, plate3);
    const int status = InterruptTheDeletion(plate);
    ASSERT_TRUE(WIFSIGNALED(status));
    const Tree before = Snapshot(plate.folder);
    ASSERT_EQ(before.size(), 3u) << "the result and two files left";
    const ChildResult again = RunCli({"--delete", plate.folder, "out"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, Refusal("1 record that this run would lose or change (a.seq)") + "\n");
    EXPECT_EQ(Snapshot(plate.folder), before);
    EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta(plate3));
  }
  {
    SCOPED_TRACE("the window's FASTA pressed again after a run that kept a file");
    Plate plate;
    Fill(plate, plate3);
    HookedHost host(plate.folder, "out");
    host.onEvent = [&](const std::string &event) {
      if (event == "list") plate.Write("late.seq", "arrived during the run\n");
    };
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    host.onEvent = nullptr;
    const Tree before = Snapshot(plate.folder);
    const Outcome again = RunInProcess(host);
    EXPECT_EQ(again.ending, Ending::Failed);
    EXPECT_EQ(again.shown, Refusal("3 records that this run would lose or change (a.seq, b.seq, c.seq)"));
    EXPECT_EQ(Snapshot(plate.folder), before);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
  {
    SCOPED_TRACE("the next plate under the same names, in the window");
    Plate plate;
    Fill(plate, plate3);
    HookedHost host(plate.folder, "out");
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    // b.seq the same as the first plate's, by chance.
    Fill(plate, {{"a.seq", Bases(700, 'T')}, {"b.seq", Bases(300, 'C')}, {"c.seq", Bases(200, 'A')}});
    const Tree before = Snapshot(plate.folder);
    const Outcome again = RunInProcess(host);
    EXPECT_EQ(again.ending, Ending::Failed);
    EXPECT_EQ(again.shown, Refusal("2 records that this run would lose or change (a.seq, c.seq)"));
    EXPECT_EQ(Snapshot(plate.folder), before);
  }
}

// Where the folder cannot be locked (ENOLCK, as on some network file
// systems), two runs of one result go on together. This one lists a.seq
// and b.seq; c.seq comes; another run gathers all three into the result
// and deletes them while this one writes. The look at the result's name
// right before the rename finds the other's result and refuses to replace
// it: c.seq's only copy stays.
TEST(Result, TwoRunsWhereTheFolderCannotBeLockedLoseNothing) {
  Plate plate;
  const Records all = {{"a.seq", Bases(300)}, {"b.seq", Bases(200, 'C')}, {"c.seq", Bases(100, 'G')}};
  Fill(plate, {all[0], all[1]});
  sys::SysCalls calls = sys::Sys();
  calls.setlock = [](int fd, const struct flock *lock) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = ENOLCK;
      return -1;
    }
    return sys::RealSysCalls().setlock(fd, lock);
  };
  const sys::ScopedSysCalls noFolderLocks(calls);
  HookedHost host(plate.folder, "out");
  host.ChangeAt(0, [&] { plate.Write("c.seq", all[2].second); });
  ChildResult other;
  Outcome outcome;
  {
    const BeforeDataSync meanwhile([&] { other = RunCli({"--delete", plate.folder, "out"}); });
    outcome = RunInProcess(host);
  }
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, Refusal("1 record that this run would lose or change (c.seq)"));
  EXPECT_EQ(Snapshot(plate.folder), (Tree{{"out.fasta", FileEntry(ExpectedFasta(all))}}));
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

// Entries named like a work file, but not one of the generator's names or
// not a regular file of the user's, survive every run.
TEST(Result, NamesLikeWorkFilesSurvive) {
  for (const bool deleteOption : {false, true}) {
    SCOPED_TRACE(deleteOption ? "with --delete" : "without");
    Plate plate;
    plate.Write("a.seq", "ACGT\n");
    plate.Write(".out.fasta.tidewell-AB.seq", "a hidden sample\n");
    plate.Write(".out.fasta.tidewell-backup", "a backup\n");
    MakeFifo(plate / ".out.fasta.tidewell-F1F0F0");
    MakeLink(plate / "a.seq", plate / ".out.fasta.tidewell-L1N2K3");
    std::vector<std::string> args = {plate.folder, "out"};
    if (deleteOption) args.insert(args.begin(), "--delete");
    const ChildResult dry = RunCli([&] {
      std::vector<std::string> a = args;
      a.insert(a.begin(), "--dry-run");
      return a;
    }());
    EXPECT_EQ(dry.out.find("Would remove:"), std::string::npos) << dry.out;
    const ChildResult result = RunCli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    Tree left = Snapshot(plate.folder);
    // A sample like any other: gathered, and deleted only once it is in the result.
    EXPECT_NE(ReadBytes(plate / "out.fasta").find(">.out.fasta.tidewell-AB.seq\r\na hidden sample\r\n"),
              std::string::npos);
    EXPECT_EQ(left.count(".out.fasta.tidewell-AB.seq"), deleteOption ? 0u : 1u);
    EXPECT_EQ(left.at(".out.fasta.tidewell-backup"), FileEntry("a backup\n"));
    EXPECT_EQ(left.count(".out.fasta.tidewell-F1F0F0"), 1u);
    EXPECT_EQ(left.count(".out.fasta.tidewell-L1N2K3"), 1u);
  }
  // A real leftover is listed by --dry-run and removed by the run.
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  plate.Write(".out.fasta.tidewell-Q7F2K9", "half a record");
  const ChildResult dry = RunCli({"--dry-run", plate.folder, "out"});
  EXPECT_EQ(dry.out, "a.seq\nWould remove:\n" + (plate / ".out.fasta.tidewell-Q7F2K9") + "\n");
  EXPECT_EQ(RunCli({plate.folder, "out"}).status, 0);
  EXPECT_FALSE(Exists(plate / ".out.fasta.tidewell-Q7F2K9"));
}

// Anyone who may write the folder can plant a link at the result's name:
// only the null device is written through (and then nothing is deleted);
// anything else is replaced and never written.
TEST(Result, LinksAtTheResultsNameAreNeverWrittenThrough) {
  const Records records = {{"a.seq", Bases(300)}};
  for (const char *target : {"/dev/full", "/dev/tty", "/dev/kmsg", "canary", "folder"}) {
    SCOPED_TRACE(target);
    Plate plate;
    Fill(plate, records);
    const std::string outsideFile = plate.root / "canary.seq";
    const std::string outsideFolder = plate.root / "next";
    const std::string to = std::string(target) == "canary" ? outsideFile
                           : std::string(target) == "folder" ? outsideFolder
                                                             : std::string(target);
    MakeLink(to, plate / "out.fasta");
    const ChildResult result = RunCli({"--delete", plate.folder, "out"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Snapshot(plate.folder), (Tree{{"out.fasta", FileEntry(ExpectedFasta(records))}}));
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
  Plate plate;
  Fill(plate, records);
  MakeLink("/dev/null", plate / "out.fasta");
  const Tree before = Snapshot(plate.folder);
  const ChildResult result = RunCli({"--delete", plate.folder, "out"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Snapshot(plate.folder), before) << "written through, nothing deleted";
}

// Under root the result of another user stays that user's, without
// setuid or setgid bits.
TEST(Result, ARootRunKeepsTheOwnerAndDropsSetuid) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  for (const unsigned mode : {06755u, 0600u}) {
    SCOPED_TRACE(mode);
    Plate plate;
    plate.Write("a.seq", "ACGT\n");
    const std::string result = plate.Write("out.fasta", ">a.seq\r\nACGT\r\n");  // the same run, once before
    ASSERT_EQ(::chown(result.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(result.c_str(), mode), 0);
    ASSERT_EQ(RunCli({plate.folder, "out"}).status, 0);
    struct stat st;
    ASSERT_EQ(::stat(result.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, mode & 0777);
    EXPECT_EQ(ReadBytes(result), ">a.seq\r\nACGT\r\n");
  }
}

// Two runs of one result started together: each ends done, or refused
// with the sharing violation; never another message, and the result is
// always one run's whole output.
TEST(Result, TwoRunsOfOneResultAtOnce) {
  Plate plate;
  const Records records = {{"a.seq", Bases(200 * 1024)}, {"b.seq", Bases(100 * 1024, 'G')}};
  Fill(plate, records);
  const std::string cli = CliPath();
  const std::string errFile = plate.root / "err";
  int refused = 0;
  for (int pair = 0; pair < 40; ++pair) {
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
      const std::string err = errFile + std::to_string(i);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const char *argv[] = {cli.c_str(), plate.folder.c_str(), "out", nullptr};
      ASSERT_EQ(posix_spawn(&pids[i], cli.c_str(), &actions, nullptr, const_cast<char **>(argv), environ), 0);
      posix_spawn_file_actions_destroy(&actions);
    }
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
      ASSERT_TRUE(WIFEXITED(status));
      const std::string err = ReadBytes(errFile + std::to_string(i));
      if (WEXITSTATUS(status) == 0) {
        EXPECT_EQ(err, "");
      } else {
        ++refused;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(err, "I/O error 32.\n");
      }
    }
    EXPECT_EQ(Snapshot(plate.folder).at("out.fasta"), FileEntry(ExpectedFasta(records)));
  }
  RecordProperty("refused", refused);
}

}  // namespace
}  // namespace tw
