/*
 * Tests the pattern matcher and FindEntries: * and ? against names with ASCII-only case folding,
 * the order entries come back in, and a listing that fails.
 */
#include <gtest/gtest.h>

#include "platform/DirectorySearch.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

TEST(DirectorySearch, PatternsIgnoreAsciiCase) {
  struct Case {
    const char *name;
    const char *pattern;
    bool matches;
  };
  const Case cases[] = {
      {"a.seq", "*.seq", true},       {"Sample.SEQ", "*.seq", true},
      {"b.Seq", "*.seq", true},       {".seq", "*.seq", true},
      {"x.seq.bak", "*.seq", false},  {"x.sequence", "*.seq", false},
      {"seq", "*.seq", false},        {"a.b.seq", "*.seq", true},
      {"A01.seq", "A??.seq", true},   {"A1.seq", "A??.seq", false},
      {"anything", "*", true},        {"", "*", true},
      {"\xC3\xA9.seq", "*.SEQ", true}, {"\xC3\xA9.seq", "\xC3\x89.seq", false},
      {"a.seq", "*a*.seq", true},     {"b.seq", "*a*.seq", false},
      {"ab.seq", "*?.seq", true},     {".seq", "*?.seq", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(DirectorySearch, EntriesComeInCaseFoldedByteOrder) {
  test::TempDir dir;
  // Names that differ in letter case alone are one name on Windows.
#if !defined(_WIN32)
  dir.Write("A.seq", "");
#endif
  // Long names that differ only after their 16th byte, too.
  for (const char *name : {"b.seq", "B2.seq", "a.seq", "_x.seq", "Z.seq", "~t.seq", "Plate-0001-Well-b.seq",
                           "PLATE-0001-WELL-A2.seq", "plate-0001-well-A.seq"}) {
    dir.Write(name, "");
  }
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindEntries(test::OpenedFolder(dir.path()), "*.seq", entries).ok());
  std::vector<std::string> names;
  for (const DirEntry &e : entries) names.push_back(e.name);
  // '_' (0x5F) sorts after the capitals it is compared with, '~' last.
  std::vector<std::string> expected = {"a.seq", "b.seq", "B2.seq", "plate-0001-well-A.seq", "PLATE-0001-WELL-A2.seq",
                                       "Plate-0001-Well-b.seq", "Z.seq", "_x.seq", "~t.seq"};
#if !defined(_WIN32)
  expected.insert(expected.begin(), "A.seq");
#endif
  // Letters compare as capitals, so B2.seq follows b.seq because '.' (0x2E) sorts before '2'
  // (0x32). The three plate names, equal for their first 16 bytes, order on what follows. A.seq
  // and a.seq, equal once folded, come with A first.
  EXPECT_EQ(names, expected);
}

TEST(DirectorySearch, AFolderThatCannotBeSearchedYieldsNothing) {
  test::TempDir dir;
  const Directory folder = test::OpenedFolder(dir.path());
  std::vector<DirEntry> entries;
  EXPECT_TRUE(FindEntries(folder, "*.seq", entries).ok());
  EXPECT_TRUE(entries.empty());
  dir.Write("a.seq", "");
  const test::FailCall fail(test::SysCall::Getdents, test::kFaultIo);
  // The failure comes after a.seq was written, so the empty list shows that nothing found before
  // the failure is handed back.
  EXPECT_FALSE(FindEntries(folder, "*.seq", entries).ok());
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace tw
