// tidewell-cli end to end, on temporary folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "support/SystemTexts.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ChildResult;
using test::Exists;
using test::ReadBytes;
using test::RunCli;
using test::TempDir;

TEST(Cli, DoneWritesTheFastaAndReportsOnStdout) {
  TempDir dir;
  dir.Write("a.seq", "ACGT\nGG");
  dir.Write("b.seq", "");
  dir.Write("c.seq", "TT\r\n\r\n");
  const ChildResult result = RunCli({dir.path(), "result"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Building your fasta files...\nDone!!!\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadBytes(dir / "result.fasta"),
            ">a.seq\r\nACGT\r\nGG\r\n>b.seq\r\n>c.seq\r\nTT\r\n\r\n");
}

TEST(Cli, EachEndingHasItsStatusAndMessage) {
  TempDir dir;
  const std::string empty = dir.MakeDir("empty");
  const std::string plate = dir.MakeDir("plate");
  dir.Write("plate/a.seq", "ACGT");
  const std::string sub = dir.MakeDir("plate/x.seq");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"", ""}, 1, "", "Please input the savefile name!\n"},
      {{plate, ""}, 1, "", "Please input the savefile name!\n"},
      {{"", "result"}, 1, "", "Please load your folder!\n"},
      {{plate, std::string(300, 'n')}, 1, "", "The savefile name is too long!\n"},
      {{empty, "result"}, 1, "", "No .seq files in this folder!\n"},
      {{plate, "result"}, 2, "Building your fasta files...\n",
       "Cannot open file \"" + sub + "\". " + test::kTextOpeningAFolder + ".\n"},
  };
  for (const Case &c : cases) {
    const ChildResult result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_FALSE(Exists(empty + "/result.fasta")) << "a folder without .seq files gets nothing";
  EXPECT_FALSE(Exists(plate + "/result.fasta")) << "no partial output";
  EXPECT_TRUE(Exists(plate + "/a.seq"));
}

TEST(Cli, WrongCommandLinesAreRefused) {
  const std::vector<std::string> cases[] = {
      {}, {"folder"}, {"folder", "name", "extra"}, {"--deleet", "folder", "name"}, {"-x"},
  };
  for (const auto &args : cases) {
    const ChildResult result = RunCli(args);
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: tidewell-cli [--delete] [--dry-run] FOLDER RESULT_NAME"),
              std::string::npos);
  }
  const ChildResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tidewell-cli", 0), 0u);
  const ChildResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("tidewell-cli ", 0), 0u);
  EXPECT_NE(version.out.find("MIT licence"), std::string::npos);
}

TEST(Cli, DryRunWritesAndDeletesNothing) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("sub/b.seq", "GG");
  RunCli({"--delete", "--dry-run", dir.path(), "out"});
  EXPECT_FALSE(Exists(dir / "out.fasta"));
  EXPECT_EQ(ReadBytes(dir / "a.seq"), "ACGT");
  EXPECT_EQ(ReadBytes(dir / "sub/b.seq"), "GG");
}

TEST(Cli, DeleteRemovesTheSeqFilesOfTheTreeAfterTheOutputIsClosed) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("sub/b.SEQ", "GG");
  dir.Write("sub/deeper/c.seq", "TT");
  dir.Write("sub/keep.txt", "kept");
  const ChildResult result = RunCli({"--delete", dir.path(), "out"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "Building your fasta files...\nWaiting for delete seq files......\n"
            "Deleted 3 .seq files; 2 of them in subfolders, in no FASTA.\nDone!!!\n");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n");
  EXPECT_FALSE(Exists(dir / "a.seq"));
  EXPECT_FALSE(Exists(dir / "sub/b.SEQ"));
  EXPECT_FALSE(Exists(dir / "sub/deeper/c.seq"));
  EXPECT_EQ(ReadBytes(dir / "sub/keep.txt"), "kept");
}

TEST(Cli, ARunRepeatedAfterTheDeletionKeepsTheResult) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  ASSERT_EQ(RunCli({"--delete", dir.path(), "out"}).status, 0);
  const ChildResult again = RunCli({"--delete", dir.path(), "out"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "No .seq files in this folder!\n");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n") << "the only copy of the plate";
}

// A result that is the only copy of some records is never replaced: the
// refusal comes before anything changes, with --dry-run too. A result whose
// records are all written again is replaced as ever.
TEST(Cli, AResultHoldingRecordsWhoseFilesAreGoneIsNeverReplaced) {
  const std::string refusal =
      "out.fasta holds 2 records whose .seq files are gone. Choose another result name, or move "
      "out.fasta away.\n";
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> before;  // the folder before the second run
    std::string result;                                         // out.fasta before it
    int status;
    std::string err;
  };
  const std::string earlier = ">a.seq\r\nACGT\r\n>b.seq\r\n>A01 forward\r\nGG\r\n";
  const Case cases[] = {
      {"the next plate under the same name", {{"c.seq", "TT"}}, earlier, 2, refusal},
      {"one file kept, the command again", {{"b.seq", "GG"}}, ">a.seq\r\n>x.seq\r\n>b.seq\r\n", 2, refusal},
      {"every record written again", {{"a.seq", "AC"}, {"b.seq", "GG"}, {"c.seq", "TT"}}, earlier, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("out.fasta", c.result);
    for (const auto &[name, bytes] : c.before) dir.Write(name, bytes);
    const ChildResult dry = RunCli({"--delete", "--dry-run", dir.path(), "out"});
    EXPECT_EQ(dry.status, c.status == 0 ? 0 : 2);
    EXPECT_EQ(dry.err, c.err);
    const ChildResult run = RunCli({"--delete", dir.path(), "out"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 0) continue;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.result) << "the only copy kept";
    for (const auto &[name, bytes] : c.before) EXPECT_EQ(ReadBytes(dir / name), bytes) << "nothing deleted";
  }
}

// Exit 3 (a file kept), then the same command: refused, the plate whole.
TEST(Cli, TheSameCommandAfterAKeptFileIsRefused) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("n.seq", std::string("AC\0GT", 5));
  const ChildResult first = RunCli({"--delete", dir.path(), "out"});
  ASSERT_EQ(first.status, 3) << first.err;
  const std::string result = ReadBytes(dir / "out.fasta");
  const ChildResult again = RunCli({"--delete", dir.path(), "out"});
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.err,
            "out.fasta holds 1 record whose .seq file is gone. Choose another result name, or move "
            "out.fasta away.\n");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), result);
  EXPECT_TRUE(Exists(dir / "n.seq"));
}

TEST(Cli, FolderIsUsedExactlyAsGiven) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  const ChildResult result = RunCli({"--", ".", "-dashed"}, {}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "-dashed.fasta"), ">a.seq\r\nACGT\r\n");
  EXPECT_EQ(RunCli({"--", dir.path(), "--delete"}).status, 0);
  EXPECT_TRUE(Exists(dir / "--delete.fasta"));
  EXPECT_TRUE(Exists(dir / "a.seq"));
}

}  // namespace
}  // namespace tw
