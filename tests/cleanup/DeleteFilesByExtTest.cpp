// The rules of the deletion on every system: extensions and their
// comparison, the wanted extension's normalisation, a walk that never
// comes back to a folder it is in.
#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "support/Deletion.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

TEST(DeleteFilesByExt, ExtensionsOfNamesAndTheirComparison) {
  struct Of {
    const char *name;
    const char *extension;
  };
  const Of extensions[] = {
      {"a.b.seq", ".seq"}, {".seq", ".seq"}, {"readme", ""},     {"name.", "."},
      {"", ""},            {"a.b\\c", ""},   {"c:x", ""},        {"a:b.seq", ".seq"},
      {"a.seq:s", ""},     {"x\\.seq", ".seq"}, {"\xC3\xA9.SEQ", ".SEQ"},
  };
  for (const Of &c : extensions) EXPECT_EQ(ExtensionOf(c.name), c.extension) << c.name;

  struct Same {
    const char *a;
    const char *b;
    bool same;
  };
  const Same comparisons[] = {
      {".SEQ", ".seq", true},    {".Seq", ".sEQ", true},      {"", "", true},
      {".seq", ".seq.", false},  {".seq", ".sequence", false}, {".seq", ".sea", false},
      {"[", "{", false},         {"@", "`", false},            // 0x20 apart, not letters
      {"\xC3\x89", "\xC3\xA9", false},                          // no fold beyond ASCII
  };
  for (const Same &c : comparisons) {
    EXPECT_EQ(SameExtension(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameExtension(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }

  struct Normalised {
    const char *wanted;
    const char *normalised;
  };
  const Normalised wanted[] = {
      {"seq", ".seq"},       {".seq", ".seq"},   {"*", ".*"},      {"", "."},
      {"tar.gz", "tar.gz"},  {"*.seq", "*.seq"}, {"seq.", "seq."},
  };
  for (const Normalised &c : wanted) {
    EXPECT_EQ(NormaliseWantedExtension(c.wanted), c.normalised) << c.wanted;
  }
}

// A subfolder that opens as a folder above it (a link or a mount the
// system follows by itself, a junction) is not walked again: the walk ends.
TEST(DeleteFilesByExt, AFolderThatOpensAsOneAboveItIsNotEnteredAgain) {
  test::TempDir dir;
  const std::string root = dir.MakeDir("root");
  for (const char *name : {"root/a.seq", "root/sub/b.seq", "root/sub/loop/c.seq", "root/z.seq"}) {
    dir.Write(name, "bytes");
  }
  {
    test::RedirectOpen loop("loop", root);
    EXPECT_TRUE(test::DeleteIn(root, ".seq"));
  }
  EXPECT_FALSE(test::Exists(dir / "root/a.seq"));
  EXPECT_FALSE(test::Exists(dir / "root/sub/b.seq"));
  EXPECT_FALSE(test::Exists(dir / "root/z.seq"));
  EXPECT_TRUE(test::Exists(dir / "root/sub/loop/c.seq"));
}

}  // namespace
}  // namespace tw
