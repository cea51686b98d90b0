#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/BuildRun.h"
#include "support/FakeHost.h"
#include "fasta/SeqFile.h"
#include "fuzz/LineSplitCheck.h"
#include "support/FaultInjection.h"
#include "support/SystemTexts.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Exists;
using test::Ending;
using test::ExpectWindowUnchanged;
using test::FakeHost;
using test::HostWithHistory;
using test::Outcome;
using test::RunInProcess;
using test::ReadBytes;
using test::TempDir;
using Strings = std::vector<std::string>;

TEST(BuildRun, RefusedRunsShowOneMessageAndChangeNothing) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  struct Case {
    std::string folder;
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"", "", "Please input the savefile name!"},
      {dir.path(), "", "Please input the savefile name!"},
      {"", "result", "Please load your folder!"},
      {dir.path(), std::string(300, 'n'), "The savefile name is too long!"},
      {dir.path(), "sub/" + std::string(260, 'n'), "The savefile name is too long!"},
      {dir.path(), std::string(5000, 'n'), "The savefile name is too long!"},
  };
  for (const Case &c : cases) {
    FakeHost host = HostWithHistory(c.folder, c.name);
    EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
    EXPECT_EQ(host.messages, Strings{c.message});
    ExpectWindowUnchanged(host);
  }
  EXPECT_EQ(test::ReadBytes(dir / "a.seq"), "ACGT");
}

TEST(BuildRun, CompleteRunWritesEveryRecordInListingOrder) {
  TempDir dir;
  dir.Write("b.seq", "GG\r\n");
  dir.Write("a.seq", "ACGT\nTT");
  dir.Write("Sample.SEQ", ">looks like a header\n");
  dir.Write("empty.seq", "");
  dir.Write("notes.txt", "not listed");
  dir.Write("sub/deep.seq", "not listed either");
  const std::string output = dir / "run 1 .fasta";

  FakeHost host = HostWithHistory(dir.path(), "run 1 ");
  host.onEvent = [&](const std::string &event) {
    if (event == "list") {
      EXPECT_FALSE(Exists(output)) << "the result appears only when whole";
    }
  };
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);

  EXPECT_EQ(ReadBytes(output),
            ">a.seq\r\nACGT\r\nTT\r\n"
            ">b.seq\r\nGG\r\n"
            ">empty.seq\r\n"
            ">Sample.SEQ\r\n>looks like a header\r\n");
  EXPECT_EQ(host.seqFileList, (Strings{"a.seq", "b.seq", "empty.seq", "Sample.SEQ"}));
  EXPECT_EQ(host.min, 0);
  EXPECT_EQ(host.max, 4);
  EXPECT_EQ(host.position, 4);
  EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
  EXPECT_EQ(host.messages, Strings{"Done!!!"});
  EXPECT_EQ(host.events.back(), "message:Done!!!");
  EXPECT_TRUE(Exists(dir / "sub/deep.seq"));

  // A second run with fewer files ends with the bar full at the new count
  // (the first result, which holds b.seq's record, moved away).
  std::filesystem::remove(dir / "b.seq");
  std::filesystem::rename(output, dir / "first.fasta.kept");
  host.onEvent = nullptr;
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(host.max, 3);
  EXPECT_EQ(host.position, 3);
}

// Line ends and NULs where one read block of a file meets the next give the
// same records through the window's 128-byte blocks and tidewell-cli's.
TEST(BuildRun, RecordsDoNotDependOnWhereTheBlocksEnd) {
  using namespace std::string_literals;
  TempDir dir;
  const std::size_t edge = kSeqBlockSize;
  const std::pair<std::string, std::string> files[] = {
      {"edge.seq", std::string(edge - 1, 'A') + "\r\nGG"},          // CR | LF
      {"lfcr.seq", std::string(edge - 1, 'T') + "\n\rx"},           // LF | CR
      {"long.seq", std::string(3 * edge + 5, 'C') + "\n\rT\r"},     // a line of four blocks
      {"nulbyte.seq", std::string(edge, 'G') + "\0after\n"s},       // NUL first in a block
  };
  std::string expected;
  for (const auto &[name, bytes] : files) {
    dir.Write(name, bytes);
    expected += ">" + name + "\r\n" + fuzz::ModelOutput(bytes);
  }

  struct BlockHost : FakeHost {
    std::size_t block = kFastaBlockSize;
    std::size_t OutputBlockSize() const override { return block; }
  };
  for (const std::size_t block : {kFastaBlockSize, std::size_t{1} << 20}) {
    BlockHost host;
    host.folder = dir.path();
    host.resultName = "out";
    host.block = block;
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    EXPECT_TRUE(ReadBytes(dir / "out.fasta") == expected) << "block " << block;
  }
}

TEST(BuildRun, DeletionComesOnlyAfterTheOutputIsClosed) {
  TempDir dir;
  dir.Write("a.seq", std::string(300, 'A'));
  dir.Write("sub/b.SEQ", "GG");
  dir.Write("notes.txt", "kept");
  const std::string output = dir / "out.fasta";
  const std::string expected = ">a.seq\r\n" + std::string(300, 'A') + "\r\n";

  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  host.onEvent = [&](const std::string &event) {
    if (event == "log:Waiting for delete seq files......") {
      EXPECT_EQ(ReadBytes(output), expected) << "closed, whole, before the deletion";
      EXPECT_TRUE(Exists(dir / "a.seq"));
    }
  };
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);

  EXPECT_FALSE(Exists(dir / "a.seq"));
  EXPECT_FALSE(Exists(dir / "sub/b.SEQ"));
  EXPECT_TRUE(Exists(dir / "sub"));
  EXPECT_EQ(ReadBytes(dir / "notes.txt"), "kept");
  EXPECT_EQ(ReadBytes(output), expected);
  EXPECT_EQ(host.log, (Strings{"Building your fasta files...", "Waiting for delete seq files......",
                                "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA."}));
  EXPECT_EQ(host.events.back(), "message:Done!!!");
}

TEST(BuildRun, NoSeqFilesChangesNothingAndLeavesTheLogAsItWas) {
  TempDir dir;
  const std::string output = dir.Write("out.fasta", "an earlier result");
  dir.Write("sub/deep.seq", "ACGT");
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;

  EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
  EXPECT_EQ(host.messages, Strings{"No .seq files in this folder!"});
  EXPECT_EQ(ReadBytes(output), "an earlier result");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
      << "nothing created";
  EXPECT_EQ(host.position, 0);
  EXPECT_EQ(host.min, 0);
  EXPECT_EQ(host.max, 0);
  EXPECT_EQ(host.log, Strings{"typed by the user"});
  EXPECT_TRUE(host.seqFileList.empty());
  EXPECT_TRUE(Exists(dir / "sub/deep.seq"));
}

TEST(BuildRun, AnOutputThatCannotBeCreatedEndsTheRunBeforeAnythingChanges) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  const std::string output = dir.Write("out.fasta", "precious");
  test::SetReadOnly(output, true);
  FakeHost host = HostWithHistory(dir.path(), "out");

  const Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "File access denied.");
  EXPECT_EQ(ReadBytes(output), "precious");
  ExpectWindowUnchanged(host);
  EXPECT_TRUE(host.events.empty());
}

TEST(BuildRun, AnEntryThatCannotBeReadEndsTheRunWithoutDeletionOrPartialOutput) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  const std::string sub = dir.MakeDir("m.seq");
  dir.Write("z.seq", "TT");
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;

  const Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "Cannot open file \"" + sub + "\". " + test::kTextOpeningAFolder + ".");
  EXPECT_EQ(host.seqFileList, (Strings{"a.seq", "m.seq", "z.seq"}));
  EXPECT_EQ(host.position, 2) << "the bar shows the file reached";
  EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(Exists(dir / "out.fasta"));
  EXPECT_TRUE(Exists(dir / "a.seq"));
  EXPECT_TRUE(Exists(dir / "z.seq"));
}

TEST(BuildRun, WriteAndCloseFailuresRemoveTheOutputAndSkipTheDeletion) {
  struct Case {
    test::SysCall call;
    int errnum;
    std::string shown;
  };
  const Case cases[] = {
      {test::SysCall::Write, test::kFaultDiskFull, "I/O error 112."},
      {test::SysCall::Write, test::kFaultIo, "I/O error 1117."},
  };
  for (const Case &c : cases) {
    TempDir dir;
    dir.Write("a.seq", std::string(1000, 'A'));
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    Outcome outcome;
    {
      test::FailCall fail(c.call, c.errnum, 3);
      outcome = RunInProcess(host);
    }
    EXPECT_EQ(outcome.ending, Ending::Failed);
    EXPECT_EQ(outcome.shown, c.shown);
    EXPECT_FALSE(Exists(dir / "out.fasta"));
    EXPECT_TRUE(Exists(dir / "a.seq"));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(BuildRun, AFailedSyncKeepsTheEarlierResultAndDeletesNothing) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("out.fasta", "an earlier result");
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  Outcome outcome;
  {
    test::FailCall fail(test::SysCall::Sync, test::kFaultIo);
    outcome = RunInProcess(host);
  }
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "I/O error 1117.");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "an earlier result");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A stop the host asks for (its window closed) ends the run at the next
// safe point, silently: while the records are written, or before the
// result is put in place, the earlier result stays and no work file is
// left; once the result is in place, it stays, without "Done!!!".
TEST(BuildRun, AStopAskedWhileRecordsAreWrittenKeepsTheEarlierResult) {
  // The safe points: as the bar steps to each of the three files, after
  // the last record, and before "Done!!!".
  const struct {
    int stopAt;
    bool replaced;
  } cases[] = {{1, false}, {3, false}, {4, false}, {5, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stopAt);
    TempDir dir;
    dir.Write("a.seq", "A");
    dir.Write("b.seq", "C");
    dir.Write("c.seq", "G");
    dir.Write("out.fasta", "an earlier result");
    FakeHost host = HostWithHistory(dir.path(), "out");
    int asked = 0;
    host.stopRequested = [&] { return ++asked >= c.stopAt; };

    EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
    EXPECT_EQ(asked, c.stopAt);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
    const std::string result = ">a.seq\r\nA\r\n>b.seq\r\nC\r\n>c.seq\r\nG\r\n";
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.replaced ? result : "an earlier result");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4)
        << "no work file left";
  }
}

TEST(BuildRun, AStopAskedDuringTheDeletionEndsItAfterTheFileInHand) {
  TempDir dir;
  const Strings seqs = {"a.seq", "b.seq", "sub/c.seq", "sub/d.seq"};
  for (const std::string &seq : seqs) dir.Write(seq, "A");
  const auto remaining = [&] {
    return std::count_if(seqs.begin(), seqs.end(),
                         [&](const std::string &seq) { return Exists(dir / seq); });
  };
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  bool deleting = false;
  host.onEvent = [&](const std::string &event) {
    if (event == "log:Waiting for delete seq files......") deleting = true;
  };
  host.stopRequested = [&] { return deleting && remaining() == 2; };

  EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
  EXPECT_EQ(remaining(), 2) << "two deleted, and no more after the stop";
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nA\r\n>b.seq\r\nA\r\n");
  EXPECT_EQ(host.log.back(),
            "The clean-up was stopped: the .seq files it had not deleted yet were kept.");
}

}  // namespace
}  // namespace tw
