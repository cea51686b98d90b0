/*
 * Runs the File read and write checks through the POSIX routes. Reading opens through
 * test::OpenForReadingAt, and writing goes through a WorkFile created in an opened folder and
 * reached by Output(). Directories, FIFOs and character devices are refused as access denied, each
 * with its own text, and a missing file is reported as not found. Reads return what is there and
 * then zero at the end. Injected EINTR is retried, while EIO and ENOSPC come back as their mapped
 * codes.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/File.h"
#include "platform/WorkFile.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(File, OpenForReadingRefusesWhatIsNotARegularFile) {
  TempDir dir;
  // A FIFO with no writer, which must be refused as not a regular file.
  ASSERT_EQ(::mkfifo((dir / "fifo.seq").c_str(), 0644), 0);
  struct Case {
    std::string path;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {dir.path(), kErrAccessDenied, "Is a directory"},
      {dir / "fifo.seq", kErrAccessDenied, "Not a regular file"},
      {"/dev/zero", kErrAccessDenied, "Not a regular file"},
      {dir / "missing.seq", kErrFileNotFound, "No such file or directory"},
  };
  for (const Case &c : cases) {
    File file;
    const Status status = test::OpenForReadingAt(c.path, file);
    EXPECT_EQ(status.code, c.code) << c.path;
    EXPECT_EQ(StatusText(status), c.text) << c.path;
  }
}

TEST(File, ReadGivesWhatIsThereUpToTheEndOfTheFile) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGTGG");
  File file;
  ASSERT_TRUE(test::OpenForReadingAt(path, file).ok());
  EXPECT_EQ(file.Size(), 6u);
  char buffer[8];
  // got starts at 99, so a Read that left it unset would show.
  std::size_t got = 99;
  ASSERT_TRUE(file.Read(buffer, 4, got).ok());
  EXPECT_EQ(std::string(buffer, got), "ACGT");
  ASSERT_TRUE(file.Read(buffer, 8, got).ok());
  EXPECT_EQ(std::string(buffer, got), "GG");
  ASSERT_TRUE(file.Read(buffer, 8, got).ok());
  EXPECT_EQ(got, 0u) << "the end of the file";
  {
    // The injected EINTR is retried: calls() reaching 2 means one failed call plus the retry,
    // which then reports the end of the file as ok.
    test::FailCall interrupted(test::SysCall::Read, EINTR);
    ASSERT_TRUE(file.Read(buffer, 8, got).ok());
    EXPECT_EQ(interrupted.calls(), 2);
  }
  {
    test::FailCall io(test::SysCall::Read, EIO);
    EXPECT_EQ(file.Read(buffer, 8, got).code, kErrIoDevice);
    EXPECT_EQ(got, 0u);
  }
}

TEST(File, InterruptedCallsAreRetriedAndOtherFailuresReported) {
  TempDir dir;
  const test::NoUnnamedFiles named;  // the file is read by its name at the end
  const Directory folder = test::OpenedFolder(dir.path());
  WorkFile work;
  // The work file takes a unique name under the prefix inside the folder; Name() gives that name,
  // and the file is read back by it at the end.
  ASSERT_TRUE(WorkFile::Create(folder, ".r.fasta.tidewell-", "r.fasta", 0644, work).ok());
  File &file = work.Output();
  const std::string path = dir / work.Name();
  {
    test::FailCall interrupted(test::SysCall::Write, EINTR);
    EXPECT_TRUE(file.Write("ACGT", 4).ok());
    EXPECT_EQ(interrupted.calls(), 2);
  }
  {
    test::FailCall full(test::SysCall::Write, ENOSPC);
    // A full disk surfaces as kErrDiskFull, and the failed write adds nothing to the file.
    EXPECT_EQ(file.Write("ACGT", 4).code, kErrDiskFull);
  }
  {
    test::FailCall io(test::SysCall::Close, EIO);
    // Close still releases the file when it reports EIO, so IsOpen is false afterwards.
    EXPECT_EQ(file.Close().code, kErrIoDevice);
  }
  EXPECT_FALSE(file.IsOpen());
  // Only the first, successful write's four bytes are in the file.
  EXPECT_EQ(ReadBytes(path), "ACGT");
}

}  // namespace
}  // namespace tw
