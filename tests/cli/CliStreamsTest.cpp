// tidewell-cli with its standard streams closed, full, broken or aimed at
// its own result: no file of the run ever takes the place of a closed
// stream, a log that cannot be written ends the run with status 74 before
// anything is deleted, once the deletion has begun the status is the
// deletion's, and the result comes out whole whatever stdout is.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ChildResult;
using test::ChildStreams;
using test::Exists;
using test::ReadBytes;
using test::RunCli;
using test::Stream;
using test::TempDir;

constexpr const char *kEarlier = "an earlier result";
constexpr const char *kFasta = ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n";

// The plate's files, without the result.
std::vector<std::string> Others(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name != "r.fasta") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliStreams, ClosedStreamsNeverBecomeFilesOfTheRun) {
  struct Case {
    const char *what;
    Stream out, err;
  };
  const Case cases[] = {
      {"stdout closed", Stream::Closed, Stream::Captured},
      {"stderr closed", Stream::Captured, Stream::Closed},
      {"both closed", Stream::Closed, Stream::Closed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    dir.Write("b.seq", "GG");
    const ChildResult result = RunCli({"--delete", dir.path(), "r"}, {}, {}, {c.out, c.err, {}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir / "r.fasta"), kFasta) << "no log line in the result";
    EXPECT_TRUE(Others(dir.path()).empty()) << "deleted after a whole result";
    if (c.err == Stream::Captured) {
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(CliStreams, AFailureWithStderrClosedStillEndsWithItsStatus) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.MakeDir("x.seq");
  dir.Write("r.fasta", kEarlier);
  const ChildResult result = RunCli({dir.path(), "r"}, {}, {}, {Stream::Captured, Stream::Closed, {}});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "Building your fasta files...\n");
  EXPECT_EQ(ReadBytes(dir / "r.fasta"), kEarlier);
}

TEST(CliStreams, ALogThatCannotBeWrittenStopsTheRunBeforeAnyDeletion) {
  struct Case {
    const char *what;
    Stream out;
    std::string err;
  };
  const Case cases[] = {
      {"stdout on /dev/full", Stream::DevFull,
       "tidewell-cli: cannot write to standard output: No space left on device\n"},
      {"stdout a pipe nobody reads", Stream::BrokenPipe,
       "tidewell-cli: cannot write to standard output: Broken pipe\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    dir.Write("b.seq", "GG");
    dir.Write("r.fasta", kEarlier);
    const ChildResult result = RunCli({"--delete", dir.path(), "r"}, {}, {}, {c.out, Stream::Captured, {}});
    EXPECT_EQ(result.signal, 0) << "not killed by SIGPIPE";
    EXPECT_EQ(result.status, 74);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(ReadBytes(dir / "r.fasta"), kEarlier);
    EXPECT_EQ(Others(dir.path()), (std::vector<std::string>{"a.seq", "b.seq"}))
        << "nothing deleted, no work file left";

    const ChildResult help = RunCli({"--help"}, {}, {}, {c.out, Stream::Captured, {}});
    EXPECT_EQ(help.status, 74);
  }
}

// Once the deletion has begun, the status is the deletion's: the lines
// after "Waiting for delete seq files......" that cannot be written (stdout
// stopped by a file-size limit right after it), or the kept line that
// cannot be (stderr on /dev/full), are told where they can be, once, and
// change nothing else.
TEST(CliStreams, AStreamThatFailsAfterTheDeletionBeganLeavesTheDeletionsStatus) {
  const std::string log = "Building your fasta files...\nWaiting for delete seq files......\n";
  {
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    ChildStreams streams;
    streams.out = Stream::File;
    streams.outFile = dir.path() + ".out";  // beside the plate
    const ChildResult result = RunCli({"--delete", dir.path(), "r"}, test::ChildLimits::FileSize(log.size()), {},
                                      streams);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "tidewell-cli: cannot write to standard output: File too large\n");
    EXPECT_EQ(ReadBytes(streams.outFile), log);
    EXPECT_EQ(ReadBytes(dir / "r.fasta"), ">a.seq\r\nACGT\r\n");
    EXPECT_FALSE(Exists(dir / "a.seq"));
    std::filesystem::remove(streams.outFile);
  }
  {
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    dir.Write("n.seq", std::string("AC\0GT", 5));
    const ChildResult result = RunCli({"--delete", dir.path(), "r"}, {}, {}, {Stream::Captured, Stream::DevFull, {}});
    EXPECT_EQ(result.status, 3) << "a file was kept, whatever stderr did";
    EXPECT_EQ(result.out, log + "Deleted 1 .seq file.\nDone!!!\n");
    EXPECT_FALSE(Exists(dir / "a.seq"));
    EXPECT_TRUE(Exists(dir / "n.seq"));
  }
}

TEST(CliStreams, AResultThatIsAlsoStdoutComesOutWhole) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  dir.Write("b.seq", "GG");
  ChildStreams streams;
  streams.out = Stream::File;
  streams.outFile = dir / "r.fasta";  // tidewell-cli F r > F/r.fasta
  const ChildResult result = RunCli({dir.path(), "r"}, {}, {}, streams);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "r.fasta"), kFasta);
}

}  // namespace
}  // namespace tw
