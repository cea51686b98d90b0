// The work file: the run's alone while it is written, kept over the result
// only when the result's name still holds what was compared, then watched;
// discarded when it goes unkept.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/UniqueName.h"
#include "platform/WorkFile.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"
#if defined(_WIN32)
#include "platform/win32/Wide.h"
#else
#include "support/Nodes.h"
#endif

namespace tw {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempDir;

constexpr const char *kPrefix = ".r.fasta.tidewell-";

EntryInfo Look(const Directory &folder, const std::string &name) {
  EntryInfo info;
  EXPECT_TRUE(folder.Inspect(name, info).ok()) << name;
  return info;
}

// A work file of r.fasta holding `bytes`.
void Written(const Directory &folder, WorkFile &work, const std::string &bytes) {
  ASSERT_TRUE(WorkFile::Create(folder, kPrefix, "r.fasta", 0644, work).ok());
  ASSERT_TRUE(work.Output().Write(bytes.data(), bytes.size()).ok());
}

TEST(WorkFile, IsNewLockedAndGoesUnlessKept) {
  const test::NoUnnamedFiles named;  // looked at by its name
  TempDir dir;
  const std::string canary = dir.Write("canary", "outside");
  const Directory folder = test::OpenedFolder(dir.path());
  std::set<std::string> names;
  {
    WorkFile works[3];
    for (WorkFile &work : works) {
      Written(folder, work, "half a record");
      const std::string &name = work.Name();
      EXPECT_TRUE(IsUniqueName(name, kPrefix)) << name;
      EXPECT_EQ(folder.CheckNotLocked(name).code, kErrSharingViolation) << "held while open";
      File reader;
      EXPECT_EQ(folder.OpenForReading(name, reader).code, kErrSharingViolation);
      names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);
    // Moved, it goes once, with its new owner.
    const std::string first = works[0].Name();
    WorkFile moved = std::move(works[0]);
    works[0].Discard();
    EXPECT_TRUE(Exists(dir / first));
    moved.Discard();
    EXPECT_FALSE(Exists(dir / first));
  }
  for (const std::string &name : names) EXPECT_FALSE(Exists(dir / name)) << name;
  EXPECT_EQ(ReadBytes(canary), "outside");
  EXPECT_EQ(test::EntriesOf(folder).size(), 1u);
}

// Kept over an earlier file, over nothing and (POSIX) over a link, which is
// replaced and never followed.
TEST(WorkFile, KeepPutsItInPlaceOfWhatWasCompared) {
  TempDir dir;
  dir.Write("earlier.fasta", "old");
  const std::string target = dir.Write("target", "outside bytes");
#if !defined(_WIN32)
  test::MakeLink(target, dir / "link.fasta");
#endif
  const Directory folder = test::OpenedFolder(dir.path());
  for (const char *result : {"earlier.fasta", "new.fasta", "link.fasta"}) {
    SCOPED_TRACE(result);
    WorkFile work;
    ASSERT_TRUE(WorkFile::Create(folder, kPrefix, result, 0644, work).ok());
    ASSERT_TRUE(work.Output().Write("new", 3).ok());
    ASSERT_TRUE(work.Output().Sync().ok());
    EntryInfo compared = Look(folder, result);
    bool changed = true;
    ASSERT_TRUE(work.Keep(compared, changed).ok());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(work.Kept());
    EXPECT_EQ(ReadBytes(dir / result), "new");
    EXPECT_TRUE(work.InPlace());
  }
  EXPECT_EQ(ReadBytes(target), "outside bytes");
  EXPECT_EQ(test::EntriesOf(folder).size(), 4u) << "no work file left";
}

// What stands at the result's name is no longer what was compared: nothing
// is renamed, the caller learns what is there, and may keep it over that.
TEST(WorkFile, KeepRenamesNothingOverAnEntryThatChangedSinceItWasCompared) {
  struct Case {
    const char *what;
    bool earlier;  // a result stands there when it is compared
    void (*change)(const TempDir &dir);
  };
  const Case cases[] = {
      {"a file came where there was none", false, [](const TempDir &dir) { dir.Write("r.fasta", "another's"); }},
      {"the result replaced", true,
       [](const TempDir &dir) {
         dir.Write("saved", "another's");
         std::filesystem::rename(test::FsPath(dir / "saved"), test::FsPath(dir / "r.fasta"));
       }},
      {"the result written", true, [](const TempDir &dir) { test::WriteBytes(dir / "r.fasta", "another's"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.earlier) dir.Write("r.fasta", "earlier");
    const Directory folder = test::OpenedFolder(dir.path());
    WorkFile work;
    Written(folder, work, "new");
    EntryInfo compared = Look(folder, "r.fasta");
    c.change(dir);
    bool changed = false;
    ASSERT_TRUE(work.Keep(compared, changed).ok());
    EXPECT_TRUE(changed);
    EXPECT_FALSE(work.Kept());
    EXPECT_EQ(compared, Look(folder, "r.fasta")) << "what stands there now";
    EXPECT_EQ(ReadBytes(dir / "r.fasta"), "another's");
    ASSERT_TRUE(work.Keep(compared, changed).ok());
    EXPECT_FALSE(changed) << "kept over what was then compared";
    EXPECT_EQ(ReadBytes(dir / "r.fasta"), "new");
  }
}

#if !defined(_WIN32)
// Where nothing stood, a file that comes between the look and the rename is
// never replaced.
TEST(WorkFile, KeepNeverReplacesAFileThatCameBetweenTheLookAndTheRename) {
  TempDir dir;
  const Directory folder = test::OpenedFolder(dir.path());
  static std::string result;
  result = dir / "r.fasta";
  WorkFile work;
  Written(folder, work, "new");
  EntryInfo compared = Look(folder, "r.fasta");
  bool changed = false;
  {
    const test::BeforeRename meanwhile([](int, const char *, const char *to) {
      if (std::string(to) == "r.fasta" && !test::Exists(result)) test::WriteBytes(result, "another's");
    });
    ASSERT_TRUE(work.Keep(compared, changed).ok());
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ(compared.kind, EntryKind::File);
  EXPECT_EQ(ReadBytes(result), "another's");
}

// After the keep, the result's name must go on leading to the file kept,
// its size unchanged.
TEST(WorkFile, InPlaceUntilTheResultIsReplacedMovedOrWritten) {
  struct Case {
    const char *what;
    void (*change)(const TempDir &dir);
  };
  const Case cases[] = {
      {"renamed over", [](const TempDir &dir) {
         dir.Write("saved", "new");
         std::filesystem::rename(dir / "saved", dir / "r.fasta");
       }},
      {"moved away", [](const TempDir &dir) { std::filesystem::rename(dir / "r.fasta", dir / "moved"); }},
      {"appended to", [](const TempDir &dir) { test::WriteBytes(dir / "r.fasta", "new and more"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Directory folder = test::OpenedFolder(dir.path());
    WorkFile work;
    Written(folder, work, "new");
    EntryInfo compared = Look(folder, "r.fasta");
    bool changed = false;
    ASSERT_TRUE(work.Keep(compared, changed).ok());
    ASSERT_TRUE(work.InPlace());
    c.change(dir);
    EXPECT_FALSE(work.InPlace());
  }
}
#else
// On Windows the kept result stays open without write or delete sharing
// until the object goes: nothing can replace, move, remove or write it.
TEST(WorkFile, TheKeptResultIsGuardedUntilItGoes) {
  TempDir dir;
  const std::string saved = dir.Write("saved", "another's");
  const std::string result = dir / "r.fasta";
  const Directory folder = test::OpenedFolder(dir.path());
  const std::wstring wideResult = win32::LongPath(result);
  WorkFile work;
  Written(folder, work, "new");
  EntryInfo compared = Look(folder, "r.fasta");
  bool changed = false;
  ASSERT_TRUE(work.Keep(compared, changed).ok());
  EXPECT_FALSE(::MoveFileExW(win32::LongPath(saved).c_str(), wideResult.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(::MoveFileExW(wideResult.c_str(), win32::LongPath(dir / "moved").c_str(), 0));
  EXPECT_FALSE(::DeleteFileW(wideResult.c_str()));
  const HANDLE writer = ::CreateFileW(wideResult.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                      FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
  EXPECT_EQ(ReadBytes(result), "new") << "others may read it";
  EXPECT_TRUE(work.InPlace());
  work.Discard();
  EXPECT_TRUE(::MoveFileExW(win32::LongPath(saved).c_str(), wideResult.c_str(), MOVEFILE_REPLACE_EXISTING));
}
#endif

}  // namespace
}  // namespace tw
