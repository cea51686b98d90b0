// tidewell-cli end to end on POSIX: folders it may not search, modes that
// a dry run leaves as they were.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ChildLimits;
using test::ChildResult;
using test::Exists;
using test::ReadBytes;
using test::RunCli;
using test::TempDir;

// Each case runs the CLI with --delete on a folder that cannot be used, and expects status 66,
// nothing on stdout and one stderr line made of the program name, the folder exactly as given
// (trailing slash included) and the system's text for the failure.
TEST(Cli, AFolderThatCannotBeUsedIsNamedWithTheSystemsReason) {
  TempDir dir;
  dir.Write("plate.seq", "ACGT");
  const std::string locked = dir.MakeDir("locked");
  dir.Write("locked/a.seq", "ACGT");
  const struct Case {
    std::string folder;
    std::string reason;
    ChildLimits limits;
  } cases[] = {
      {dir / "gone", "No such file or directory", {}},
      {dir / "gone/deeper", "No such file or directory", {}},
      {dir / "plate.seq", "Not a directory", {}},
      {dir / "plate.seq/", "Not a directory", {}},
      {locked, "Permission denied", ChildLimits::PermissionBitsBind()},
  };
  // Mode 0600 keeps the read bit but drops the execute bit, so opening an entry inside fails with
  // "Permission denied"; the mode is set after the cases are built and is restored below before
  // anything inside is read.
  ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);  // listed, but not searched
  for (const Case &c : cases) {
    const ChildResult result = RunCli({"--delete", c.folder, "result"}, c.limits);
    // GTEST_SKIP returns from the whole test, so the cases after the first such one are not run.
    if (result.status == test::kChildSetupFailed) {
      GTEST_SKIP() << "root's override of permission bits cannot be dropped here";
    }
    EXPECT_EQ(result.status, 66) << c.folder;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tidewell-cli: " + c.folder + ": " + c.reason + "\n");
  }
  // The search bit comes back so the checks below can read inside locked and the run through the
  // link can use it.
  ASSERT_EQ(::chmod(locked.c_str(), 0700), 0);
  EXPECT_EQ(ReadBytes(dir / "plate.seq"), "ACGT");
  EXPECT_EQ(ReadBytes(locked + "/a.seq"), "ACGT");
  EXPECT_FALSE(Exists(locked + "/result.fasta"));

  // The same folder with its search bit, and a link to a folder, are used.
  const std::string link = dir / "link";
  test::MakeLink(locked, link);
  // Same limits as the refused case, so its success comes from the restored search bit; the result
  // is checked inside locked, which shows the link to a folder was followed.
  const ChildResult done = RunCli({link, "result"}, ChildLimits::PermissionBitsBind());
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(ReadBytes(locked + "/result.fasta"), ">a.seq\r\nACGT\r\n");
}

// Every entry under a folder, with its kind, bytes and mode.
std::map<std::string, std::string> TreeWithModes(const std::string &folder) {
  // Keyed by path relative to folder; each value is the mode as an integer, plus the bytes for
  // regular files, so a change to any entry's mode or any file's contents makes two snapshots
  // differ.
  std::map<std::string, std::string> tree;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    // symlink_status describes a link itself, not its target.
    const auto status = std::filesystem::symlink_status(entry.path());
    std::string what = std::to_string(static_cast<int>(status.permissions()));
    if (std::filesystem::is_regular_file(status)) what += " " + ReadBytes(entry.path());
    tree[entry.path().lexically_relative(folder)] = what;
  }
  return tree;
}

TEST(Cli, DryRunListsWhatARunWouldDoAndChangesNothing) {
  TempDir dir;
  dir.Write("b.seq", "GG");
  dir.Write("A.SEQ", "ACGT");
  dir.Write("sub/c.seq", "TT");
  dir.Write("sub/keep.txt", "kept");
  // This earlier result holds only A.SEQ with the same bytes, a subset of what the run would
  // write, so the dry run is not refused.
  dir.Write("out.fasta", ">A.SEQ\r\nACGT\r\n");  // before b.seq came
  ::chmod((dir / "sub").c_str(), 0555);
  // The snapshot includes sub's 0555 mode, so a dry run that changed any mode on its way would
  // fail the comparison below.
  const auto before = TreeWithModes(dir.path());

  const ChildResult plain = RunCli({"--dry-run", dir.path(), "out"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "A.SEQ\nb.seq\n");
  // With --delete, the record names are followed by "Would delete:" and the full path of every
  // .seq file under the folder, sub/c.seq included though it is in no record.
  const ChildResult deleting = RunCli({"--dry-run", "--delete", dir.path(), "out"});
  EXPECT_EQ(deleting.status, 0) << deleting.err;
  EXPECT_EQ(deleting.out, "A.SEQ\nb.seq\nWould delete:\n" + (dir / "A.SEQ") + "\n" + (dir / "b.seq") +
                              "\n" + (dir / "sub/c.seq") + "\n");
  EXPECT_EQ(TreeWithModes(dir.path()), before);

  // The checks give their messages and statuses as a run would.
  TempDir empty;
  // The dry run still makes the checks a run makes: no .seq files and an empty result name give
  // status 1, and a read-only result gives status 2.
  const ChildResult none = RunCli({"--dry-run", "--delete", empty.path(), "out"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "No .seq files in this folder!\n");
  EXPECT_EQ(RunCli({"--dry-run", dir.path(), ""}).status, 1);
  test::SetReadOnly(dir / "out.fasta", true);
  const ChildResult refused = RunCli({"--dry-run", dir.path(), "out"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "File access denied.\n");
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
  ::chmod((dir / "sub").c_str(), 0755);
}

}  // namespace
}  // namespace tw
