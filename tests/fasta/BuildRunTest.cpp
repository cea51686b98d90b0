#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/BuildRun.h"
#include "fasta/Failures.h"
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
  dir.Write("b.seq", "GG");
  const std::string earlier = ">a.seq\r\nACGT\r\n";  // before b.seq came
  dir.Write("out.fasta", earlier);
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  Outcome outcome;
  {
    test::FailCall fail(test::SysCall::Sync, test::kFaultIo);
    outcome = RunInProcess(host);
  }
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "I/O error 1117.");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), earlier);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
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
    const std::string earlier = ">a.seq\r\nA\r\n";  // before b.seq and c.seq came
    dir.Write("out.fasta", earlier);
    FakeHost host = HostWithHistory(dir.path(), "out");
    int asked = 0;
    host.stopRequested = [&] { return ++asked >= c.stopAt; };

    EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
    EXPECT_EQ(asked, c.stopAt);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
    const std::string result = ">a.seq\r\nA\r\n>b.seq\r\nC\r\n>c.seq\r\nG\r\n";
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.replaced ? result : earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4)
        << "no work file left";
  }
}

// Inside one long file the host gets a turn at least every block read, and
// a stop asked there ends the run within that file as any other stop does.
TEST(BuildRun, ALongFileGivesTheHostATurnEveryBlockAndStopsThere) {
  TempDir dir;
  constexpr std::size_t kBlocks = 40;
  std::string line(79, 'G');
  line += '\n';
  std::string big;
  while (big.size() < kBlocks * kSeqBlockSize) big += line;  // a little over 40 blocks
  dir.Write("a.seq", "A");
  dir.Write("big.seq", big);
  dir.Write("out.fasta", "an earlier result");

  {
    FakeHost host = HostWithHistory(dir.path(), "done");
    int asked = 0;
    host.stopRequested = [&] { return ++asked, false; };
    EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
    // Two files, after the last record, before "Done!!!": the rest came
    // from inside big.seq.
    EXPECT_GE(asked - 4, static_cast<int>(kBlocks)) << "a turn for each block read after its first";
  }

  // Stopped at the fifth turn inside big.seq (a.seq's and big.seq's own
  // come first).
  FakeHost host = HostWithHistory(dir.path(), "out");
  int asked = 0;
  host.stopRequested = [&] { return ++asked == 7; };
  test::FailCall reads(test::SysCall::Read, test::kFaultIo, 1 << 30);  // never reached: counts
  EXPECT_EQ(RunInProcess(host).ending, Ending::Stopped);
  EXPECT_EQ(asked, 7);
  EXPECT_LT(reads.calls(), 12) << "big.seq was not read to its end";
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(ReadBytes(dir / "out.fasta") == "an earlier result") << "the earlier result kept";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4)
      << "a.seq, big.seq, out.fasta, done.fasta: no work file left";
}

// What a stop during the clean-up ends the run with: how many .seq files
// the clean-up kept, for the window's word to the user.
std::optional<std::size_t> KeptByTheStop(FakeHost &host) {
  try {
    RunFastaBuild(host);
  } catch (const EStopped &stopped) {
    if (stopped.DuringCleanUp()) return stopped.KeptSeqFiles();
  }
  return std::nullopt;
}

// A stop asked between two files, or while the file in hand is read again
// (the host gets a turn after each of its blocks of 256 KiB), ends the
// clean-up after that file; the files not reached are counted, in folders
// not entered yet too, and so is a file kept for a reason (n.seq).
TEST(BuildRun, AStopAskedDuringTheDeletionEndsItAfterTheFileInHand) {
  struct Case {
    const char *what;
    int askedAt;  // the host says yes to its n-th question of the clean-up
    Strings left;
    std::size_t kept;
  };
  // The questions: 1 before a.seq, 2 and 3 after a.seq's first two blocks,
  // 4 before b.seq, 5 before n.seq, 6 before sub/c.seq.
  const Case cases[] = {
      {"while a.seq is read again", 2, {"b.seq", "sub/c.seq", "sub/d.seq"}, 4},
      {"before b.seq", 4, {"b.seq", "sub/c.seq", "sub/d.seq"}, 4},
      {"before the first file of a subfolder", 6, {"sub/c.seq", "sub/d.seq"}, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Strings seqs = {"a.seq", "b.seq", "sub/c.seq", "sub/d.seq"};
    dir.Write("a.seq", std::string(600 << 10, 'A'));  // three blocks
    dir.Write("b.seq", "A");
    dir.Write("n.seq", std::string("A\0T", 3));
    dir.Write("sub/c.seq", "A");
    dir.Write("sub/d.seq", "A");
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    int asked = 0;
    host.onEvent = [&](const std::string &event) {
      if (event == "log:Waiting for delete seq files......") asked = 1;
    };
    host.stopRequested = [&] { return asked > 0 && asked++ == c.askedAt; };

    EXPECT_EQ(KeptByTheStop(host), c.kept);
    Strings left;
    for (const std::string &seq : seqs) {
      if (Exists(dir / seq)) left.push_back(seq);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(Exists(dir / "n.seq"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.log.back(), "The clean-up was stopped: the .seq files it had not deleted yet were kept.");
    ASSERT_TRUE(host.cleanUp.has_value());
    EXPECT_EQ(host.cleanUp->kept, c.kept);
  }
}

// Before "Done!!!" the log says how many .seq files the clean-up deleted,
// and how many of them lay in subfolders and so are in no FASTA file.
TEST(BuildRun, TheLogSaysHowManySeqFilesWentAndHowManyWereInNoFasta) {
  struct Case {
    Strings seqs;
    std::string line;
  };
  const Case cases[] = {
      {{"a.seq"}, "Deleted 1 .seq file."},
      {{"a.seq", "b.seq", "sub/c.seq"}, "Deleted 3 .seq files; 1 of them in a subfolder, in no FASTA."},
      {{"a.seq", "sub/c.seq", "sub/deep/d.seq"}, "Deleted 3 .seq files; 2 of them in subfolders, in no FASTA."},
      // n.seq is kept: a NUL byte cut it short.
      {{"n.seq", "sub/c.seq"}, "Deleted 1 .seq file, in a subfolder, in no FASTA."},
      {{"n.seq", "sub/c.seq", "sub/d.seq"}, "Deleted 2 .seq files, all in subfolders, in no FASTA."},
      {{"n.seq"}, "Deleted 0 .seq files."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    for (const std::string &seq : c.seqs) dir.Write(seq, seq == "n.seq" ? std::string("A\0T", 3) : "A");
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    EXPECT_EQ(host.log.back(), c.line);
    EXPECT_EQ(host.events.end()[-2], "log:" + c.line) << "right before Done!!!";
    ASSERT_TRUE(host.cleanUp.has_value());
    const bool kept = std::find(c.seqs.begin(), c.seqs.end(), "n.seq") != c.seqs.end();
    EXPECT_EQ(host.cleanUp->keptAnything, kept);
    EXPECT_EQ(host.cleanUp->kept, kept ? 1u : 0u);
  }
}

// Hard links among the wells: the run's own deletion of one name is no
// change of the others, so every name goes when all went whole into the
// result (a subfolder's link with them). A name whose file changed after it
// was read stays with every other name of it in the chosen folder.
TEST(BuildRun, EveryNameOfAWellThatWentWholeIsDeleted) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed after it was read" : "unchanged");
    TempDir dir;
    const std::string a = dir.Write("a.seq", "ACGT\n");
    dir.Write("c.seq", "GG\n");
    std::filesystem::create_hard_link(test::FsPath(a), test::FsPath(dir / "b.seq"));
    dir.MakeDir("sub");
    std::filesystem::create_hard_link(test::FsPath(a), test::FsPath(dir / "sub/x.seq"));
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    host.onEvent = [&](const std::string &event) {
      if (changed && event == "log:Waiting for delete seq files......") test::WriteBytes(a, "TGCA\n");
    };
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n>b.seq\r\nACGT\r\n>c.seq\r\nGG\r\n");
    EXPECT_EQ(Exists(dir / "a.seq"), changed);
    EXPECT_EQ(Exists(dir / "b.seq"), changed);
    EXPECT_FALSE(Exists(dir / "c.seq"));
    EXPECT_FALSE(Exists(dir / "sub/x.seq"));
    const Strings unchangedLog = {"Building your fasta files...", "Waiting for delete seq files......",
                                  "Deleted 4 .seq files; 1 of them in a subfolder, in no FASTA."};
    const Strings changedLog = {"Building your fasta files...", "Waiting for delete seq files......",
                                "Kept 2 .seq files: 2 changed since it was read.",
                                "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA."};
    EXPECT_EQ(host.log, changed ? changedLog : unchangedLog);
  }
}

// What another program puts at the result's name while the run writes (or
// another run, where the folder could not be locked) is looked at right
// before the rename and compared in its turn: replaced only when all of it
// is written again; otherwise the run is refused, nothing deleted.
TEST(BuildRun, AFilePutAtTheResultsNameDuringTheRunIsComparedInItsTurn) {
  const std::string written = ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n";
  struct Case {
    const char *what;
    std::string put;    // moved to out.fasta as the work file is synced
    std::string shown;  // the refusal; empty when it is replaced
  };
  const Case cases[] = {
      {"the earlier plate's result", ">a.seq\r\nTTTT\r\n>b.seq\r\nGG\r\n",
       "out.fasta holds 1 record that this run would lose or change (a.seq). Choose another result name, or move "
       "out.fasta away."},
      {"a result of fewer wells", ">b.seq\r\nGG\r\n", ""},
  };
  for (const Case &c : cases) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlier ? ", over an earlier result" : ", where there was none"));
      TempDir dir;
      dir.Write("a.seq", "ACGT");
      dir.Write("b.seq", "GG");
      if (earlier) dir.Write("out.fasta", ">a.seq\r\nACGT\r\n");
      const std::string put = dir.Write("put", c.put);
      FakeHost host = HostWithHistory(dir.path(), "out");
      host.deleteOption = true;
      Outcome outcome;
      {
        const test::BeforeDataSync meanwhile(
            [&] { std::filesystem::rename(test::FsPath(put), test::FsPath(dir / "out.fasta")); });
        outcome = RunInProcess(host);
      }
      if (c.shown.empty()) {
        EXPECT_EQ(outcome.ending, Ending::Done);
        EXPECT_EQ(ReadBytes(dir / "out.fasta"), written);
        EXPECT_FALSE(Exists(dir / "a.seq"));
        continue;
      }
      EXPECT_EQ(outcome.ending, Ending::Failed);
      EXPECT_EQ(outcome.shown, c.shown);
      EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.put);
      EXPECT_EQ(ReadBytes(dir / "a.seq"), "ACGT");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::FsPath(dir.path())), {}), 3)
          << "no work file left";
    }
  }
}

// The result is guarded until the last deletion. Replaced or written before
// the first deletion or between two, it ends the clean-up there, every .seq
// file not yet deleted kept; on Windows, where the result is held open
// without write or delete sharing, nothing can replace or write it.
TEST(BuildRun, AResultReplacedDuringTheCleanUpStopsIt) {
  const std::string written = ">a.seq\r\nA\r\n>b.seq\r\nC\r\n>c.seq\r\nG\r\n";
  struct Case {
    int at;  // the change before the at-th file of the clean-up
    bool replaced;  // moved over; otherwise written
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << (c.replaced ? "moved over" : "written") << " before file " << c.at);
    TempDir dir;
    for (const char *name : {"a.seq", "b.seq", "c.seq"}) dir.Write(name, std::string(1, "ACG"[name[0] - 'a']));
    const std::string other = dir.Write("other", "another program's");
    const std::string result = dir / "out.fasta";
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    bool deleting = false;
    bool changed = false;
    int asked = 0;
    host.onEvent = [&](const std::string &event) { deleting = deleting || event == "log:Waiting for delete seq files......"; };
    host.stopRequested = [&] {
      if (deleting && ++asked == c.at) {
        std::error_code error;
        if (c.replaced) {
          std::filesystem::rename(test::FsPath(other), test::FsPath(result), error);
        } else {
          std::filesystem::resize_file(test::FsPath(result), 1, error);
        }
        changed = !error;
      }
      return false;
    };
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
    const long left = std::count_if(host.seqFileList.begin(), host.seqFileList.end(),
                                    [&](const std::string &name) { return Exists(dir / name); });
#if defined(_WIN32)
    EXPECT_FALSE(changed);
    EXPECT_EQ(ReadBytes(result), written);
    EXPECT_EQ(left, 0);
#else
    EXPECT_TRUE(changed);
    ASSERT_GE(host.log.size(), 2u);
    EXPECT_EQ(host.log[host.log.size() - 2], "The clean-up was stopped: out.fasta was replaced by another program; "
                                             "the .seq files it had not deleted yet were kept.");
    EXPECT_EQ(host.log.back(), c.at == 1 ? "Deleted 0 .seq files." : "Deleted 1 .seq file.");
    EXPECT_EQ(left, 3 - (c.at - 1));
#endif
  }
}

}  // namespace
}  // namespace tw
