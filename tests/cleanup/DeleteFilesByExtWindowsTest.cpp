// The clean-up on Windows: the read-only attribute, files held open without
// delete sharing, a file held for its deletion, reparse points, junctions
// and mounted volumes.
#include <functional>
#include <string>
#include <vector>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "fasta/BuildRun.h"
#include "platform/Directory.h"
#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"
#include "support/Deletion.h"
#include "support/FakeHost.h"
#include "support/HeldWin32.h"
#include "support/HookedHost.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Held;
using test::Ending;
using test::Exists;
using test::FakeHost;
using test::HostWithHistory;
using test::IsReadOnly;
using test::ReadBytes;
using test::RunInProcess;
using test::TempDir;
using Strings = std::vector<std::string>;

TEST(Windows, TheDeletionClearsTheReadOnlyAttributeOfWhatItDeletesOnly) {
  TempDir dir;
  for (const char *name : {"a.seq", "keep.txt", "sub/b.SEQ", "sub/keep.txt"}) {
    test::SetReadOnly(dir.Write(name, "bytes"), true);
  }
  test::SetReadOnly(dir / "sub", true);
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nbytes\r\n");
  EXPECT_FALSE(Exists(dir / "a.seq"));
  EXPECT_FALSE(Exists(dir / "sub/b.SEQ"));
  EXPECT_TRUE(IsReadOnly(dir / "keep.txt"));
  EXPECT_TRUE(IsReadOnly(dir / "sub/keep.txt"));
  EXPECT_FALSE(IsReadOnly(dir / "sub")) << "a visited subfolder loses its read-only attribute";
}

TEST(Windows, AFileHeldWithoutDeleteSharingStopsTheCleanUpAndKeepsItsAttribute) {
  TempDir dir;
  dir.Write("sub/a.seq", "A");
  const std::string held = dir.Write("sub/b.seq", "B");
  test::SetReadOnly(held, true);
  dir.Write("sub/c.seq", "C");
  Held reader(held, GENERIC_READ, FILE_SHARE_READ);
  Directory folder;
  ASSERT_TRUE(Directory::Open(dir.path(), folder).ok());
  DeletionReport report;
  EXPECT_FALSE(DeleteFilesByExt(folder, ".seq", DeletionRules(), report));
  EXPECT_EQ(report.stoppedAt, "sub\\b.seq");
  EXPECT_FALSE(Exists(dir / "sub/a.seq"));
  EXPECT_TRUE(IsReadOnly(held)) << "the attribute comes back when the file stays";
  EXPECT_TRUE(Exists(dir / "sub/c.seq")) << "the first refused deletion ends the walk";
}

// A .seq file of the chosen folder rewritten with its size and its time
// kept stays: its bytes are read again through the handle that would
// delete it, and are not those that went into the result.
TEST(Windows, AFileRewrittenWithItsSizeAndTimeKeptStays) {
  TempDir dir;
  const std::string a = dir.Write("a.seq", "ACGT\n");
  dir.Write("b.seq", "GG\n");
  test::HookedHost host(dir.path(), "out");
  host.ChangeAt(2, [&] {  // a.seq has been read
    const HANDLE file = ::CreateFileW(win32::LongPath(a).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILE_BASIC_INFO times;
    ASSERT_TRUE(::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, "TGCA\n", 5, &written, nullptr));
    ASSERT_TRUE(::SetFileInformationByHandle(file, FileBasicInfo, &times, sizeof times));
    ::CloseHandle(file);
  });
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n");
  EXPECT_EQ(ReadBytes(a), "TGCA\n");
  EXPECT_FALSE(Exists(dir / "b.seq"));
  EXPECT_EQ(host.log.end()[-2], "Kept 1 .seq file: 1 changed since it was read.");
  EXPECT_EQ(host.log.back(), "Deleted 1 .seq file.");
}

// Runs an action once, as the clean-up is about to delete the file it holds.
struct BeforeTheDisposition {
  static inline std::function<void()> action;
  BeforeTheDisposition() : scope(Calls()) {}
  ~BeforeTheDisposition() { action = nullptr; }
  static win32::sys::SysCalls Calls() {
    win32::sys::SysCalls calls = win32::sys::RealSysCalls();
    calls.setInformation = [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, void *info, DWORD size) {
      if (kind == FileDispositionInfo && action) std::exchange(action, nullptr)();
      return win32::sys::RealSysCalls().setInformation(handle, kind, info, size);
    };
    return calls;
  }
  win32::sys::ScopedSysCalls scope;
};

// While the clean-up holds a file to delete it, no program can write it or
// save another file over it by rename: the file deleted is the one checked,
// and a file saved anew at that moment stays under its own name.
TEST(Windows, NothingCanWriteOrReplaceAFileHeldForItsDeletion) {
  TempDir dir;
  const std::string a = dir.Write("a.seq", "ACGT\n");
  const std::string saved = dir.Write("a.seq.new", "TGCA\n");
  test::HookedHost host(dir.path(), "out");
  bool replaced = true;
  bool written = true;
  BeforeTheDisposition hook;
  // Armed as the clean-up begins: the work file has a disposition of its own.
  host.onEvent = [&](const std::string &event) {
    if (event != "log:Waiting for delete seq files......") return;
    BeforeTheDisposition::action = [&] {
      replaced =
          ::MoveFileExW(win32::LongPath(saved).c_str(), win32::LongPath(a).c_str(), MOVEFILE_REPLACE_EXISTING);
      const HANDLE writer = ::CreateFileW(win32::LongPath(a).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
      written = writer != INVALID_HANDLE_VALUE;
      if (written) ::CloseHandle(writer);
    };
  };
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_FALSE(replaced) << "a file renamed over the held one";
  EXPECT_FALSE(written) << "the held file opened for writing";
  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(ReadBytes(saved), "TGCA\n");
}

TEST(Windows, AReparsePointIsNeverEntered) {
  TempDir dir;
  const std::string outside = dir.Write("outside/x.seq", "not ours");
  const std::string root = dir.MakeDir("root");
  dir.Write("root/sub/a.seq", "A");
  const std::wstring loop = win32::LongPath(root + "\\sub\\loop");
  const std::wstring out = win32::LongPath(root + "\\out");
  ::CreateSymbolicLinkW(loop.c_str(), win32::LongPath(root).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  ::CreateSymbolicLinkW(out.c_str(), win32::LongPath(dir / "outside").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  if (!Exists(root + "\\sub\\loop") || !Exists(root + "\\out")) GTEST_SKIP() << "no symbolic links here";

  EXPECT_TRUE(test::DeleteIn(root, ".seq"));
  EXPECT_FALSE(Exists(root + "\\sub\\a.seq"));
  EXPECT_EQ(ReadBytes(outside), "not ours");
  EXPECT_TRUE(Exists(root + "\\sub\\loop"));
}

// The listing says the folder of a given name is a junction (a reparse
// point of the mount-point kind), as Windows lists one: Wine can make none.
struct ListedAsJunction {
  static inline std::wstring name;
  explicit ListedAsJunction(const std::wstring &folder) : scope(Calls()) { name = folder; }
  static win32::sys::SysCalls Calls() {
    win32::sys::SysCalls calls = win32::sys::RealSysCalls();
    calls.queryDirectory = [](HANDLE folder, void *buffer, DWORD size) -> BOOL {
      if (!win32::sys::RealSysCalls().queryDirectory(folder, buffer, size)) return FALSE;
      for (auto *bytes = static_cast<char *>(buffer);;) {
        auto *info = reinterpret_cast<FILE_ID_BOTH_DIR_INFO *>(bytes);
        if (std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t)) == name) {
          info->FileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
          info->EaSize = IO_REPARSE_TAG_MOUNT_POINT;
        }
        if (info->NextEntryOffset == 0) break;
        bytes += info->NextEntryOffset;
      }
      return TRUE;
    };
    return calls;
  }
  win32::sys::ScopedSysCalls scope;
};

// A junction or a mounted volume met in the walk is a folder of another
// mount, as a bind mount is on Linux: nothing in it is deleted, and the
// log says so (exit 3 in the CLI).
TEST(Windows, AJunctionOrAMountedVolumeIsNamedAndKept) {
  TempDir dir;
  dir.Write("a.seq", "ACGT\n");
  dir.Write("sub/b.seq", "GG\n");
  const std::string inside = dir.Write("junction/x.seq", "another volume's\n");
  test::HookedHost host(dir.path(), "out");
  {
    ListedAsJunction junction(L"junction");
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  }
  EXPECT_EQ(host.log, (Strings{"Building your fasta files...", "Waiting for delete seq files......",
                               "Kept the .seq files of 1 folder on another file system.",
                               "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA."}));
  EXPECT_EQ(ReadBytes(inside), "another volume's\n");
  EXPECT_FALSE(Exists(dir / "sub/b.seq"));
  ASSERT_TRUE(host.cleanUp.has_value());
  EXPECT_TRUE(host.cleanUp->keptAnything);
}

}  // namespace
}  // namespace tw
