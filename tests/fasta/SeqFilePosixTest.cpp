// Reading sequence files on POSIX: FIFOs refused, failing and short reads.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/LineList.h"
#include "fasta/SeqFile.h"
#include "platform/posix/SysCalls.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

std::string OpenFailure(const std::string &path) {
  LineList lines;
  try {
    ReadSeqFile(path, lines);
  } catch (const EFOpenError &e) {
    return e.what();
  }
  return "no failure";
}

TEST(SeqFile, FilesThatCannotBeOpenedNameTheirAbsolutePath) {
  test::TempDir dir;
  const std::string sub = dir.MakeDir("sub.seq");
  ASSERT_EQ(::mkfifo((dir / "fifo.seq").c_str(), 0644), 0);
  EXPECT_EQ(OpenFailure(sub), "Cannot open file \"" + sub + "\". Is a directory");
  EXPECT_EQ(OpenFailure(dir.path() + "//./sub.seq"),
            "Cannot open file \"" + sub + "\". Is a directory");
  EXPECT_EQ(OpenFailure(dir / "gone.seq"),
            "Cannot open file \"" + dir / "gone.seq" + "\". No such file or directory");
  EXPECT_EQ(OpenFailure(dir / "fifo.seq"),
            "Cannot open file \"" + dir / "fifo.seq" + "\". Not a regular file");
}

TEST(SeqFile, AReadThatFailsOrComesUpShortIsNeverSilent) {
  test::TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\nGG\n");
  LineList lines;
  lines.Assign("old");
  {
    test::FailCall io(test::SysCall::Read, EIO);
    try {
      ReadSeqFile(path, lines);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError &e) {
      EXPECT_EQ(e.code(), 1117);
    }
    EXPECT_TRUE(lines.empty());
  }
  {
    // The file shrinks between opening and reading: the read ends early.
    sys::SysCalls shrunk = sys::RealSysCalls();
    shrunk.read = [](int, void *, size_t) -> ssize_t { return 0; };
    sys::ScopedSysCalls scope(shrunk);
    try {
      ReadSeqFile(path, lines);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError &e) {
      EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
  }
}

}  // namespace
}  // namespace tw
