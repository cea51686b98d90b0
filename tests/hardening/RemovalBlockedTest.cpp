// Entries the system refuses to remove even for root: a folder marked
// append-only (chattr +a: entries may be made in it, none removed) and an
// immutable sequence file (chattr +i). Real where the file system has these
// flags; skipped elsewhere.
//
// A run that fails where its work file cannot be removed must still leave
// nothing half-written: the work file is emptied first. An append-only
// folder refuses the rename that would put a new result in place, so no run
// can replace a result there: the earlier one stays. A deletion that the
// system refuses ends the clean-up, and the run still ends with "Done!!!"
// (the FASTA file was in place, whole, before it began), after a line that
// names the file that stopped it; tidewell-cli then exits with 3.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "support/FaultInjection.h"
#include "hardening/Fasta.h"
#include "support/HookedHost.h"
#include "support/Nodes.h"
#include "hardening/Tree.h"

namespace tw {
namespace {

using namespace test;

// Clears the flags again before the plate is removed.
class Flagged {
 public:
  Flagged(std::string path, FileFlag flag) : path_(std::move(path)), flag_(flag) {
    set_ = SetFileFlag(path_, flag_, true);
  }
  ~Flagged() {
    if (set_) SetFileFlag(path_, flag_, false);
  }
  bool set() const { return set_; }

 private:
  std::string path_;
  FileFlag flag_;
  bool set_;
};

TEST(RemovalBlocked, FailedRunInAnAppendOnlyFolderLeavesNoPartialOutput) {
  // Through tidewell-cli, with a first file larger than its 1 MiB block, so
  // that a whole block is on the disk when the subfolder m.seq fails.
  Plate plate;
  const std::string first = Bases((1 << 20) + 5000);
  plate.Write("a.seq", first);
  plate.root.MakeDir("plate/m.seq");
  Flagged appendOnly(plate.folder, FileFlag::AppendOnly);
  if (!appendOnly.set()) GTEST_SKIP() << "no append-only flag on this file system";

  const ChildResult result = RunCli({"--delete", plate.folder, "out"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "Cannot open file \"" + (plate / "m.seq") + "\". Is a directory.\n");
  EXPECT_EQ(Snapshot(plate.folder), (Tree{{"a.seq", FileEntry(first)}, {"m.seq", "folder"}}))
      << "the work file never had a name";
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(RemovalBlocked, FolderMadeAppendOnlyDuringTheWindowsRun) {
  const NoUnnamedFiles named;  // as on vfat: a work file with a name
  Plate plate;
  plate.Write("a.seq", Bases(300));
  plate.root.MakeDir("plate/m.seq");
  HookedHost host(plate.folder, "out");
  bool flagged = false;
  host.ChangeAt(0, [&] { flagged = SetFileFlag(plate.folder, FileFlag::AppendOnly, true); });
  const Outcome outcome = RunInProcess(host);
  if (flagged) SetFileFlag(plate.folder, FileFlag::AppendOnly, false);
  if (!flagged) GTEST_SKIP() << "no append-only flag on this file system";
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "Cannot open file \"" + (plate / "m.seq") + "\". Is a directory.");
  Tree left = Snapshot(plate.folder);
  const Tree work = TakeWorkFiles(left);
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work.begin()->second, FileEntry(""))
      << "two 128-byte blocks had been written; the work file, which cannot be removed here, is left empty";
  EXPECT_FALSE(Exists(plate / "out.fasta"));
  EXPECT_TRUE(Exists(plate / "a.seq"));
}

TEST(RemovalBlocked, AnAppendOnlyFolderKeepsItsEarlierResult) {
  Plate plate;
  plate.Write("a.seq", "A\n");
  const std::string earlier = ExpectedFasta({{"a.seq", "A\n"}});  // the same run, once before
  plate.Write("out.fasta", earlier);
  Flagged appendOnly(plate.folder, FileFlag::AppendOnly);
  if (!appendOnly.set()) GTEST_SKIP() << "no append-only flag on this file system";

  const ChildResult result = RunCli({"--delete", plate.folder, "out"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "File access denied.\n");
  Tree left = Snapshot(plate.folder);
  const Tree work = TakeWorkFiles(left);
  EXPECT_EQ(left, (Tree{{"a.seq", FileEntry("A\n")}, {"out.fasta", FileEntry(earlier)}}));
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work.begin()->second, FileEntry(""));
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(RemovalBlocked, DeletionRefusedAfterAWholeOutput) {
  struct Case {
    const char *what;
    const char *flagged;  // relative to the plate
    FileFlag flag;
    Tree left;            // besides out.fasta
    std::string deleted;  // the log's line
  };
  const Case cases[] = {
      {"a.seq is append-only", "a.seq", FileFlag::AppendOnly,
       {{"a.seq", FileEntry("A\n")}, {"b.seq", FileEntry("C\n")}, {"c.seq", FileEntry("G\n")}},
       "Deleted 0 .seq files."},
      // The walk stops at the first refusal: c.seq comes after b.seq.
      {"b.seq is immutable", "b.seq", FileFlag::Immutable,
       {{"b.seq", FileEntry("C\n")}, {"c.seq", FileEntry("G\n")}}, "Deleted 1 .seq file."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    plate.Write("a.seq", "A\n");
    plate.Write("b.seq", "C\n");
    plate.Write("c.seq", "G\n");
    Flagged flag(plate / c.flagged, c.flag);
    if (!flag.set()) GTEST_SKIP() << "no such flag on this file system";

    const ChildResult result = RunCli({"--delete", plate.folder, "out"});
    EXPECT_EQ(result.status, 3) << "done, with .seq files kept";
    EXPECT_EQ(result.out, "Building your fasta files...\nWaiting for delete seq files......\n" + c.deleted +
                              "\nDone!!!\n");
    EXPECT_EQ(result.err, "The clean-up stopped at \"" + (plate / c.flagged) +
                              "\": Operation not permitted.\n");
    Tree left = c.left;
    left["out.fasta"] = FileEntry(ExpectedFasta({{"a.seq", "A\n"}, {"b.seq", "C\n"}, {"c.seq", "G\n"}}));
    EXPECT_EQ(Snapshot(plate.folder), left);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

}  // namespace
}  // namespace tw
