// The chosen folder on Windows: held open, it cannot be renamed.
#include <string>

#include <gtest/gtest.h>

#include "platform/Directory.h"
#include "platform/win32/Wide.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;

TEST(Windows, TheChosenFolderCannotBeRenamedWhileARunHoldsIt) {
  TempDir dir;
  const std::string plate = dir.MakeDir("plate");
  Directory folder;
  ASSERT_TRUE(Directory::Open(plate, folder).ok());
  const std::wstring from = win32::LongPath(plate);
  const std::wstring to = win32::LongPath(dir / "moved");
  EXPECT_FALSE(::MoveFileExW(from.c_str(), to.c_str(), 0));
  folder.Close();
  EXPECT_TRUE(::MoveFileExW(from.c_str(), to.c_str(), 0)) << "free once the run lets go";
}

}  // namespace
}  // namespace tw
