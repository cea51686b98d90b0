/*
 * Runs FindEntries with "*.seq" on a real folder. A hidden name matches, and only the real
 * subfolder sub.seq carries a true flag. A link to a folder and a dangling link both come back
 * false.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/DirectorySearch.h"
#include "support/TempDir.h"

namespace tw {
namespace {

TEST(DirectorySearch, YieldsEveryKindAndNeverTakesALinkForAFolder) {
  test::TempDir dir;
  dir.Write(".hidden.seq", "");
  dir.MakeDir("sub.seq");
  dir.MakeDir("real");
  ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link.seq").c_str()), 0);
  ASSERT_EQ(::symlink("/nowhere", (dir / "dangling.seq").c_str()), 0);

  const std::vector<DirEntry> expected = {
      {".hidden.seq", false}, {"dangling.seq", false}, {"link.seq", false}, {"sub.seq", true}};
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindEntries(test::OpenedFolder(dir.path()), "*.seq", entries).ok());
  EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace tw
