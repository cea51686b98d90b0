// Paths on Windows: the backslash, drive roots, streams and UTF-16 lengths.

#include <gtest/gtest.h>

#include "fasta/BuildRun.h"
#include "platform/Path.h"

namespace tw {
namespace {

TEST(Windows, PathsUseTheBackslashAndADriveRootKeepsItsOwn) {
  EXPECT_EQ(OutputPath("C:\\plate", "out"), "C:\\plate\\out.fasta");
  EXPECT_EQ(OutputPath("C:\\", "out"), "C:\\\\out.fasta");
  EXPECT_EQ(AbsolutePath("C:\\\\plate\\.\\x\\..\\a.seq"), "C:\\plate\\a.seq");
  EXPECT_FALSE(IsPlainName("a:b.fasta")) << "a stream of a file";
  EXPECT_TRUE(IsPlainName("run 1 Läufe.fasta"));
  EXPECT_EQ(PathLength("\xF0\x9F\xA7\xAC"), 2u) << "one character past U+FFFF, two UTF-16 units";
}

}  // namespace
}  // namespace tw
