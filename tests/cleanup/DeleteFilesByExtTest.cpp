// The rules of the deletion on every system: extensions and their
// comparison, the wanted extension's normalisation, a walk that never
// comes back to a folder it is in.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "platform/Path.h"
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

// The dry run says what the run would do with the files that were read
// (a FilesRead as the dry run's own reading gives it): those that went
// whole would be deleted, with every .seq file of the subfolders; the rest
// would be kept, each with why. Nothing changes.
TEST(DeleteFilesByExt, TheDryRunListsWhatTheRunWouldDeleteAndWhatItWouldKeep) {
  test::TempDir dir;
  for (const char *name : {"a.seq", "grew.seq", "late.seq", "n.seq", "sub/s.seq", "notes.txt"}) dir.Write(name, "bytes");
  FilesRead read;
  ReadExtent cut;
  cut.cutAtNul = true;
  ReadExtent grew;
  grew.bytesRead = 1;  // more than its size when opened: it changed while it was read
  read.Add("a.seq", FileState(), ReadExtent());
  read.Add("grew.seq", FileState(), grew);
  read.Add("n.seq", FileState(), cut);
  DeletionRules rules;
  rules.readInStart = &read;
  rules.dryRun = true;
  DeletionReport report;
  EXPECT_TRUE(test::DeleteIn(dir.path(), ".seq", rules, &report));

  EXPECT_EQ(report.wouldDelete, (std::vector<std::string>{"a.seq", std::string("sub") + kPathSeparator + "s.seq"}));
  ASSERT_EQ(report.wouldKeep.size(), 3u);
  const std::pair<std::string, KeepReason> kept[] = {
      {"grew.seq", KeepReason::ChangedSinceRead}, {"late.seq", KeepReason::ArrivedDuringRun}, {"n.seq", KeepReason::CutAtNul}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(report.wouldKeep[i].path, kept[i].first);
    EXPECT_EQ(report.wouldKeep[i].reason, kept[i].second) << kept[i].first;
  }
  EXPECT_TRUE(report.KeptAnything()) << "the run's status says so";
  EXPECT_EQ(report.deleted, 0u);
  for (const char *name : {"a.seq", "grew.seq", "late.seq", "n.seq", "sub/s.seq"}) EXPECT_TRUE(test::Exists(dir / name));
}

}  // namespace
}  // namespace tw
