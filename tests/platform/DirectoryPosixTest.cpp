// Working inside an open folder: what an entry is, devices, syncs, and the
// folder staying the one opened whatever its path comes to mean.

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/WorkFile.h"
#include "support/FaultInjection.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadBytes;
using test::TempDir;

// Each case names an entry and whether Inspect follows a link. A missing or dangling name still
// returns ok with the kind Missing, so absence is a result, not an error.
TEST(Directory, InspectTellsWhatAnEntryIsWithoutFollowingALink) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  test::SetReadOnly(dir.Write("ro.fasta", "x"), true);
  dir.MakeDir("sub");
  test::MakeFifo(dir / "fifo");
  test::MakeLink("/dev/null", dir / "null.fasta");
  test::MakeLink("gone", dir / "dangling");
  const Directory folder = test::OpenedFolder(dir.path());

  struct Case {
    const char *name;
    bool follow;
    EntryKind kind;
  };
  // Only a followed link reaches its target: null.fasta is a Link itself but a CharDevice through
  // it. A FIFO falls into Other.
  const Case cases[] = {
      {"a.seq", false, EntryKind::File},          {"sub", false, EntryKind::Folder},
      {"fifo", false, EntryKind::Other},          {"null.fasta", false, EntryKind::Link},
      {"null.fasta", true, EntryKind::CharDevice}, {"dangling", false, EntryKind::Link},
      {"dangling", true, EntryKind::Missing},     {"missing", false, EntryKind::Missing},
  };
  for (const Case &c : cases) {
    EntryInfo info;
    ASSERT_TRUE(folder.Inspect(c.name, info, c.follow).ok()) << c.name;
    EXPECT_EQ(info.kind, c.kind) << c.name << (c.follow ? " followed" : "");
  }
  EntryInfo info;
  ASSERT_TRUE(folder.Inspect("a.seq", info).ok());
  // The size is the byte count of "ACGT". ReadOnly is seen for the file whose mode was set
  // read-only above.
  EXPECT_EQ(info.state.size, 4u);
  EXPECT_FALSE(info.ReadOnly());
  ASSERT_TRUE(folder.Inspect("ro.fasta", info).ok());
  EXPECT_TRUE(info.ReadOnly());
}

TEST(Directory, DevicesAreOpenedOnlyWhereTheNameLeadsToOne) {
  TempDir dir;
  test::MakeLink("/dev/null", dir / "null.fasta");
  dir.Write("plain.fasta", "x");
  const Directory folder = test::OpenedFolder(dir.path());
  File file;
  ASSERT_TRUE(folder.OpenDevice("null.fasta", file).ok());
  EXPECT_EQ(file.Kind(), FileKind::Char);
  // A regular file handed to the device opener is refused with kErrAccessDenied, and its bytes
  // stay as they were.
  EXPECT_EQ(folder.OpenDevice("plain.fasta", file).code, kErrAccessDenied);
  EXPECT_EQ(ReadBytes(dir / "plain.fasta"), "x");
}

TEST(Directory, StaysTheFolderOpenedWhateverItsPathComesToMean) {
  TempDir dir;
  dir.Write("plate-1/a.seq", "first");
  dir.Write("plate-2/a.seq", "second");
  // The folder is opened through the link "latest", which is then pointed at plate-2. Both the
  // handle and its Duplicate keep reading plate-1's "first" and report the same Id.
  test::MakeLink(dir / "plate-1", dir / "latest");
  const Directory folder = test::OpenedFolder(dir / "latest");
  Directory copy;
  ASSERT_TRUE(folder.Duplicate(copy).ok());

  std::filesystem::remove(dir / "latest");
  test::MakeLink(dir / "plate-2", dir / "latest");
  for (const Directory *d : {&folder, static_cast<const Directory *>(&copy)}) {
    File file;
    ASSERT_TRUE(d->OpenForReading("a.seq", file).ok());
    char bytes[8];
    std::size_t got = 0;
    ASSERT_TRUE(file.Read(bytes, sizeof bytes, got).ok());
    EXPECT_EQ(std::string(bytes, got), "first");
    EXPECT_EQ(d->Id(), folder.Id());
  }
}

TEST(Directory, SyncFailuresAreReportedButAFileSystemThatCannotSyncIsNot) {
  TempDir dir;
  const Directory folder = test::OpenedFolder(dir.path());
  WorkFile work;
  ASSERT_TRUE(WorkFile::Create(folder, ".r.fasta.tidewell-", "r.fasta", 0644, work).ok());
  File &file = work.Output();
  {
    // While this fault is in scope, both the file's Sync and the folder's Sync fail with EIO, each
    // reported as kErrIoDevice.
    test::FailCall io(test::SysCall::Sync, EIO, 1, true);
    EXPECT_EQ(file.Sync().code, kErrIoDevice);
    EXPECT_EQ(folder.Sync().code, kErrIoDevice);
  }
  {
    // EINVAL from a sync is what POSIX fsync gives for a file that cannot be synchronised, and
    // here it counts as success for both.
    test::FailCall unsupported(test::SysCall::Sync, EINVAL, 1, true);
    EXPECT_TRUE(file.Sync().ok());
    EXPECT_TRUE(folder.Sync().ok());
  }
}

TEST(Directory, AListingThatFailsSaysWhy) {
  TempDir dir;
  dir.Write("a.seq", "");
  const Directory folder = test::OpenedFolder(dir.path());
  std::vector<DirEntry> entries;
  ASSERT_TRUE(folder.List(entries).ok());
  EXPECT_EQ(entries.size(), 1u);
  // List opens a descriptor of its own, so EMFILE on open makes it fail with kErrTooManyOpenFiles,
  // even though the same folder listed one entry just before.
  test::FailCall full(test::SysCall::Open, EMFILE, 1, true);
  EXPECT_EQ(folder.List(entries).code, kErrTooManyOpenFiles);
}

}  // namespace
}  // namespace tw
