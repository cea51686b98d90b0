// tidewell-cli end to end, on temporary folders.
#include <cstddef>
#include <filesystem>
#include <iterator>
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

// Each record is ">" and the file name, then the file's lines ended with CRLF: "ACGT\nGG" becomes
// "ACGT\r\nGG\r\n" though its last line had no ending, "TT\r\n\r\n" keeps its empty line, and the
// empty b.seq gives a header alone.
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
  // A folder named x.seq is listed like a .seq file but cannot be opened, so the run stops with
  // status 2 after the "Building" line.
  const std::string sub = dir.MakeDir("plate/x.seq");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  // With both arguments empty, the missing result name is the one reported; a 300-character name
  // is refused as too long.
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
  // None of the failed runs leaves a result or removes a plate file.
  EXPECT_FALSE(Exists(empty + "/result.fasta")) << "a folder without .seq files gets nothing";
  EXPECT_FALSE(Exists(plate + "/result.fasta")) << "no partial output";
  EXPECT_TRUE(Exists(plate + "/a.seq"));
}

TEST(Cli, WrongCommandLinesAreRefused) {
  const std::vector<std::string> cases[] = {
      {}, {"folder"}, {"folder", "name", "extra"}, {"--deleet", "folder", "name"}, {"-x"},
  };
  // Every one of these lines gives status 64 and the usage text on stderr: no arguments, too few,
  // too many, a misspelt option, an unknown short option.
  for (const auto &args : cases) {
    const ChildResult result = RunCli(args);
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: tidewell-cli [--delete] [--dry-run] FOLDER RESULT_NAME"),
              std::string::npos);
  }
  const ChildResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with a start of 0 only matches at the beginning, so this checks a prefix.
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

// Only files directly in the folder become records; the .seq files of subfolders, b.SEQ included
// whatever its case, are deleted too, and the log counts 3 deleted, 2 of them in subfolders.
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
  // Once the deletion has emptied the folder of .seq files, the second run stops with status 1 and
  // leaves out.fasta as the first run wrote it.
  const ChildResult again = RunCli({"--delete", dir.path(), "out"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "No .seq files in this folder!\n");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n") << "the only copy of the plate";
}

// A result is replaced only when all of it is written again: the next
// plate under the same names is refused, with --dry-run and --delete too,
// before anything is deleted; a .seq file in FASTA form, a result of fewer
// wells or a byte-order mark before its first header refuse nothing.
TEST(Cli, AResultIsReplacedOnlyWhenAllOfItIsWrittenAgain) {
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> plate;  // the folder before the run
    std::string result;                                        // out.fasta before it
    std::string err;                                           // empty: replaced
    std::string replaced = "";                                 // out.fasta after it, then
  };
  // b.seq in FASTA form: its own lines begin with ">" and name a .seq.
  const std::pair<const char *, const char *> a = {"a.seq", "ACGT"}, b = {"b.seq", ">A01_M13F.seq\nGG\n>x.seq"};
  const std::string earlier = ">a.seq\r\nACGT\r\n>b.seq\r\n>A01_M13F.seq\r\nGG\r\n>x.seq\r\n";
  // The first case's message names three records and then an ellipsis; with only b.seq left, a.seq
  // alone would be lost; a result with a byte-order mark is replaced by one without it.
  const Case cases[] = {
      {"the next plate under the same names", {{"a.seq", "TTTT"}, {"b.seq", "CC"}}, earlier,
       "out.fasta holds 4 records that this run would lose or change (a.seq, b.seq, A01_M13F.seq, \xE2\x80\xA6). "
       "Choose another result name, or move out.fasta away.\n"},
      {"one file kept, the command again", {b}, earlier,
       "out.fasta holds 1 record that this run would lose or change (a.seq). Choose another result name, or "
       "move out.fasta away.\n"},
      {"an unchanged re-run", {a, b}, earlier, "", earlier},
      {"more wells than before", {a, b, {"c.seq", "TT"}}, earlier, "", earlier + ">c.seq\r\nTT\r\n"},
      {"a byte-order mark before the first header", {a, b}, "\xEF\xBB\xBF" + earlier, "", earlier},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("out.fasta", c.result);
    // A leftover work file of a killed run: gone after a replacing run, left with its bytes when
    // the run is refused.
    dir.Write(".out.fasta.tidewell-Q7F2K9", "a killed run's");
    for (const auto &[name, bytes] : c.plate) dir.Write(name, bytes);
    for (const bool deleteOption : {false, true}) {
      std::vector<std::string> args = {dir.path(), "out"};
      if (deleteOption) args.insert(args.begin(), "--delete");
      args.insert(args.begin(), "--dry-run");
      const ChildResult dry = RunCli(args);
      // Both dry runs, with and without --delete, must refuse or accept exactly as the real run
      // below does.
      EXPECT_EQ(dry.status, c.err.empty() ? 0 : 2) << "--dry-run " << deleteOption;
      EXPECT_EQ(dry.err, c.err);
    }
    const ChildResult run = RunCli({"--delete", dir.path(), "out"});
    EXPECT_EQ(run.err, c.err);
    if (c.err.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.replaced);
      EXPECT_FALSE(Exists(dir / ".out.fasta.tidewell-Q7F2K9"));
      continue;
    }
    // Refused before the rename, the work file gone: nothing changed or
    // deleted, the leftover of a killed run included.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Building your fasta files...\n");
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.result) << "the only copy kept";
    for (const auto &[name, bytes] : c.plate) EXPECT_EQ(ReadBytes(dir / name), bytes) << "nothing deleted";
    EXPECT_EQ(ReadBytes(dir / ".out.fasta.tidewell-Q7F2K9"), "a killed run's");
    // Only the plate files, out.fasta and the leftover remain, so the refused run left no work
    // file of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              static_cast<std::ptrdiff_t>(c.plate.size() + 2));
  }
}

// Exit 3 (a file kept), then the same command: refused, the plate whole.
TEST(Cli, TheSameCommandAfterAKeptFileIsRefused) {
  // n.seq holds a NUL byte, so the first run keeps it and exits 3; out.fasta then holds a.seq,
  // whose file is gone, and the same command would lose that record, so it is refused with status
  // 2.
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("n.seq", std::string("AC\0GT", 5));
  const ChildResult first = RunCli({"--delete", dir.path(), "out"});
  ASSERT_EQ(first.status, 3) << first.err;
  const std::string result = ReadBytes(dir / "out.fasta");
  const ChildResult again = RunCli({"--delete", dir.path(), "out"});
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.err,
            "out.fasta holds 1 record that this run would lose or change (a.seq). Choose another result name, "
            "or move out.fasta away.\n");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), result);
  EXPECT_TRUE(Exists(dir / "n.seq"));
}

TEST(Cli, FolderIsUsedExactlyAsGiven) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  // After "--" every argument is positional: "." is taken against the child's working folder, and
  // names starting with dashes are result names.
  const ChildResult result = RunCli({"--", ".", "-dashed"}, {}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "-dashed.fasta"), ">a.seq\r\nACGT\r\n");
  EXPECT_EQ(RunCli({"--", dir.path(), "--delete"}).status, 0);
  EXPECT_TRUE(Exists(dir / "--delete.fasta"));
  // a.seq stays because the "--delete" after "--" named the result, not the option.
  EXPECT_TRUE(Exists(dir / "a.seq"));
}

}  // namespace
}  // namespace tw
