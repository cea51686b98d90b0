// Entries that are not regular files where the run expects a sequence file
// or its output, made for real and run through tidewell-cli under a
// timeout: a FIFO, a socket, links to devices and folders. Nothing may
// block: a FIFO nobody writes to would hang a plain open or read for ever.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "hardening/Fasta.h"
#include "support/Nodes.h"
#include "support/Placeholders.h"
#include "hardening/Tree.h"

namespace tw {
namespace {

using namespace test;

constexpr int kTimeoutSeconds = 30;

TEST(SpecialFiles, SequenceEntryThatIsNotARegularFile) {
  struct Case {
    const char *what;
    void (*make)(const Plate &);
    std::string err;  // {} stands for the entry's path
  };
  const Case cases[] = {
      {"a FIFO nobody writes to", [](const Plate &p) { MakeFifo(p / "m.seq"); },
       "Cannot open file \"{}\". Not a regular file.\n"},
      {"a socket", [](const Plate &p) { MakeSocket(p / "m.seq"); },
       "Cannot open file \"{}\". No such device or address.\n"},
      {"a link to /dev/zero", [](const Plate &p) { MakeLink("/dev/zero", p / "m.seq"); },
       "Cannot open file \"{}\". Not a regular file.\n"},
      {"a link to /dev/null", [](const Plate &p) { MakeLink("/dev/null", p / "m.seq"); },
       "Cannot open file \"{}\". Not a regular file.\n"},
      {"a dangling link", [](const Plate &p) { MakeLink("nowhere.seq", p / "m.seq"); },
       "Cannot open file \"{}\". No such file or directory.\n"},
      {"a subfolder", [](const Plate &p) { p.root.MakeDir("plate/m.seq"); },
       "Cannot open file \"{}\". Is a directory.\n"},
      {"a link to a folder outside", [](const Plate &p) { MakeLink(p.root / "next", p / "m.seq"); },
       "Cannot open file \"{}\". Is a directory.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    plate.Write("a.seq", Bases(300));
    c.make(plate);
    plate.Write("z.seq", "TT\n");
    const Tree before = Snapshot(plate.folder);

    const ChildResult result =
        RunCli({"--delete", plate.folder, "out"}, ChildLimits::Timeout(kTimeoutSeconds));
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "Building your fasta files...\n");
    EXPECT_EQ(result.err, Filled(c.err, {{"{}", plate / "m.seq"}}));
    EXPECT_EQ(Snapshot(plate.folder), before) << "no output, nothing deleted";
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(SpecialFiles, SequenceLinkToAFileOutsideIsReadButNeverDeleted) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  MakeLink(plate.root / "canary.seq", plate / "b.seq");
  const ChildResult result =
      RunCli({"--delete", plate.folder, "out"}, ChildLimits::Timeout(kTimeoutSeconds));
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string fasta =
      ExpectedFasta({{"a.seq", "ACGT\n"}, {"b.seq", ReadBytes(plate.root / "canary.seq")}});
  EXPECT_EQ(Snapshot(plate.folder), (Tree{{"out.fasta", FileEntry(fasta)}}))
      << "the link deleted as a link";
  EXPECT_TRUE(plate.OutsideIsUntouched()) << "the file it named kept";
}

TEST(SpecialFiles, OutputPathThatIsNotARegularFile) {
  struct Case {
    const char *what;
    void (*make)(const Plate &);
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a FIFO nobody reads", [](const Plate &p) { MakeFifo(p / "out.fasta"); }, 2,
       "File access denied.\n"},
      {"a socket", [](const Plate &p) { MakeSocket(p / "out.fasta"); }, 2, "File access denied.\n"},
      {"a folder", [](const Plate &p) { p.root.MakeDir("plate/out.fasta"); }, 2,
       "File access denied.\n"},
      {"a read-only file", [](const Plate &p) {
         p.Write("out.fasta", "an earlier result");
         SetReadOnly(p / "out.fasta", true);
       }, 2, "File access denied.\n"},
      // A character device takes the lines as they come; nothing is kept.
      {"a link to /dev/null", [](const Plate &p) { MakeLink("/dev/null", p / "out.fasta"); }, 0,
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    plate.Write("a.seq", Bases(300));
    c.make(plate);
    const Tree before = Snapshot(plate.folder);

    const ChildResult result = RunCli({plate.folder, "out"}, ChildLimits::Timeout(kTimeoutSeconds));
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Snapshot(plate.folder), before);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(SpecialFiles, AResultNameThatIsALinkIsReplacedNeverWrittenThrough) {
  // Whatever the link leads to, the run never writes through it: the whole
  // result takes the link's place, and a failed or empty run leaves both
  // the link and its target as they were.
  struct Case {
    const char *what;
    std::string target;  // relative to the root; "plate/..." inside the plate
  };
  const Case cases[] = {
      {"a link to a file outside", "canary.seq"},
      {"a link to a folder outside", "next"},
      {"a link to an input", "plate/a.seq"},
      {"a dangling link", "nowhere"},
  };
  for (const Case &c : cases) {
    for (const char *run : {"done", "failed", "empty"}) {
      SCOPED_TRACE(testing::Message() << c.what << ", a run that ends " << run);
      Plate plate;
      const std::string run_ = run;
      if (run_ != "empty") plate.Write("a.seq", Bases(300));
      if (run_ == "failed") plate.root.MakeDir("plate/m.seq");
      MakeLink(plate.root / c.target, plate / "out.fasta");
      Tree before = Snapshot(plate.folder);

      const ChildResult result = RunCli({plate.folder, "out"}, ChildLimits::Timeout(kTimeoutSeconds));
      ASSERT_FALSE(result.hung);
      EXPECT_EQ(result.status, run_ == "done" ? 0 : run_ == "failed" ? 2 : 1) << result.err;
      if (run_ == "done") before["out.fasta"] = FileEntry(ExpectedFasta({{"a.seq", Bases(300)}}));
      EXPECT_EQ(Snapshot(plate.folder), before);
      EXPECT_TRUE(plate.OutsideIsUntouched());
    }
  }
}

TEST(SpecialFiles, AHardLinkOfAnInputAtTheResultNameKeepsTheInput) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  ASSERT_EQ(::link((plate / "a.seq").c_str(), (plate / "out.fasta").c_str()), 0);
  plate.root.MakeDir("plate/m.seq");
  EXPECT_EQ(RunCli({plate.folder, "out"}).status, 2);
  EXPECT_EQ(ReadBytes(plate / "a.seq"), "ACGT\n") << "not emptied through its other name";
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), "ACGT\n");

  // Its bytes are not written again as they stand: the result is never
  // replaced, and the input stays whole.
  std::filesystem::remove(plate / "m.seq");
  const ChildResult refused = RunCli({"--delete", plate.folder, "out"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "out.fasta holds 1 record that this run would lose or change (the text before its first "
                         "record). Choose another result name, or move out.fasta away.\n");
  EXPECT_EQ(ReadBytes(plate / "a.seq"), "ACGT\n");
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), "ACGT\n");
}

}  // namespace
}  // namespace tw
