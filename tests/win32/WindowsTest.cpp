// Windows's own forms of the faults the POSIX suites make with modes, locks
// and links: the read-only attribute, files held open without sharing,
// device names, reparse points; and what only Windows has: names in
// UTF-16, paths past MAX_PATH, a chosen folder that cannot be renamed.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "fasta/BuildRun.h"
#include "support/FakeHost.h"
#include "support/HookedHost.h"
#include "fasta/FastaFile.h"
#include "fasta/FastaFileSupport.h"
#include "platform/Directory.h"
#include "platform/Path.h"
#include "platform/win32/SysCalls.h"
#include "platform/win32/Wide.h"
#include "support/ChildCli.h"
#include "support/Deletion.h"
#include "support/SystemTexts.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Ending;
using test::Exists;
using test::FakeHost;
using test::HostWithHistory;
using test::IsReadOnly;
using test::ReadBytes;
using test::RunInProcess;
using test::TempDir;
using Strings = std::vector<std::string>;

// Another program's handle on a file, for as long as it lives.
class Held {
 public:
  Held(const std::string &path, DWORD access, DWORD share)
      : handle_(::CreateFileW(win32::LongPath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~Held() { ::CloseHandle(handle_); }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;

 private:
  HANDLE handle_;
};

TEST(Windows, PathsUseTheBackslashAndADriveRootKeepsItsOwn) {
  EXPECT_EQ(OutputPath("C:\\plate", "out"), "C:\\plate\\out.fasta");
  EXPECT_EQ(OutputPath("C:\\", "out"), "C:\\\\out.fasta");
  EXPECT_EQ(AbsolutePath("C:\\\\plate\\.\\x\\..\\a.seq"), "C:\\plate\\a.seq");
  EXPECT_FALSE(IsPlainName("a:b.fasta")) << "a stream of a file";
  EXPECT_TRUE(IsPlainName("run 1 Läufe.fasta"));
  EXPECT_EQ(PathLength("\xF0\x9F\xA7\xAC"), 2u) << "one character past U+FFFF, two UTF-16 units";
}

TEST(Windows, RefusedResultsComeBeforeAnythingChanges) {
  Folder dir;
  test::SetReadOnly(dir.Write("ro.fasta", "precious"), true);
  dir.MakeDir("folder.fasta");
  const std::string held = dir.Write("held.fasta", "held");
  Held writer(held, GENERIC_WRITE, FILE_SHARE_READ);  // a program writing it
  FastaFile running;
  CreateFastaFile(running, dir.dir, "busy.fasta");

  ExpectRefusedBeforeAnyChange(dir, {
      {"ro.fasta", "File access denied."},   {"folder.fasta", "File access denied."},
      {"held.fasta", "I/O error 32."},       {"busy.fasta", "I/O error 32."},
      {"BUSY.fasta", "I/O error 32."},
      {"a:b.fasta", "I/O error 123."},       {"a*b.fasta", "I/O error 123."},
      {"sub\\x.fasta", "I/O error 123."},    {"sub/x.fasta", "I/O error 123."},
      {"res\nult.fasta", "I/O error 123."},
  });
  EXPECT_EQ(ReadBytes(dir / "ro.fasta"), "precious");
  EXPECT_EQ(ReadBytes(held), "held");
  DiscardFastaFile(running);
}

TEST(Windows, AnInputHeldOpenForWritingEndsTheRunWithTheSharingViolation) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  const std::string b = dir.Write("b.seq", "GG");
  dir.Write("out.fasta", "an earlier result");
  Held writer(b, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  const test::Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "Cannot open file \"" + b + "\". " + test::kTextSharingViolation + ".");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "an earlier result");
  EXPECT_TRUE(Exists(dir / "a.seq"));
}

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

TEST(Windows, ADeviceNameResultIsWrittenThroughAndNeverLeadsToTheDeletion) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  for (const char *name : {"NUL", "nul", "NUL.txt"}) {
    FakeHost host = HostWithHistory(dir.path(), name);
    host.deleteOption = true;
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done) << name;
    EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
  }
  EXPECT_EQ(ReadBytes(dir / "a.seq"), "ACGT") << "the only copy is kept";
  Directory folder;
  ASSERT_TRUE(Directory::Open(dir.path(), folder).ok());
  EXPECT_EQ(test::EntriesOf(folder), (std::vector<DirEntry>{{"a.seq", false}})) << "no file named like a device";
}

TEST(Windows, NamesOutsideAsciiAndPathsPastMaxPathGoThroughWhole) {
  // A folder whose path is longer than MAX_PATH; names with characters of
  // the Basic Multilingual Plane and beyond it, and one of 244 characters.
  const std::string name = "L\xC3\xA4ufe-\xCE\xB1-\xF0\x9F\xA7\xAC.seq";
  const std::string longName = std::string(240, 'n') + ".seq";
  TempDir dir;
  const std::string deep = dir / ("plate-" + std::string(120, 'x') + "/" + std::string(120, 'y'));
  ASSERT_GT(deep.size(), 260u);
  const struct {
    std::string folder;
    std::string name;
  } cases[] = {{deep, "A01.seq"}, {dir / "named", name}, {dir / "wide", longName}};
  // Wine's GetFinalPathNameByHandleW gives no path past MAX_PATH.
  const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  for (const auto &c : cases) {
    if (wine && c.folder.size() >= MAX_PATH) continue;
    std::filesystem::create_directories(test::FsPath(c.folder));
    test::WriteBytes(c.folder + "\\" + c.name, "ACGT");
    const test::ChildResult result = test::RunCli({"--delete", c.folder, "r\xC3\xA9sultat"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Building your fasta files...\nWaiting for delete seq files......\nDeleted 1 .seq file.\nDone!!!\n");
    EXPECT_EQ(ReadBytes(c.folder + "\\r\xC3\xA9sultat.fasta"), ">" + c.name + "\r\nACGT\r\n");
    EXPECT_FALSE(Exists(c.folder + "\\" + c.name));
  }
}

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

// While a run writes it, no other program can move the work file away,
// put another file in its place or remove it; it becomes the result by
// its handle.
TEST(Windows, TheWorkFileIsTheRunsAlone) {
  Folder dir;
  const std::string earlier = dir.Write("out.fasta", ">a.seq\r\n");  // before b.seq came
  const std::string other = dir.Write("other", "another program's");
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  ASSERT_FALSE(out.WorkName().empty());
  const std::wstring work = win32::LongPath(dir / out.WorkName());
  WriteFastaLine(out, ">a.seq");
  WriteFastaLine(out, ">b.seq");
  EXPECT_FALSE(::MoveFileExW(work.c_str(), win32::LongPath(dir / "moved").c_str(), 0));
  EXPECT_FALSE(::MoveFileExW(win32::LongPath(other).c_str(), work.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(::DeleteFileW(work.c_str()));
  CloseFastaFile(out);
  EXPECT_EQ(ReadBytes(earlier), ">a.seq\r\n>b.seq\r\n");
  EXPECT_EQ(ReadBytes(other), "another program's");
  EXPECT_TRUE(Others(dir, {"out.fasta", "other"}).empty());
}

// The work file is marked for deletion on close until it is kept: a
// program ended in the middle of a run, by exit() or killed outright (as
// Ctrl-C, Ctrl-Break and the console's closing end it), leaves no work
// file.
TEST(Windows, AProgramEndedMidRunLeavesTheEarlierResultAndNoWorkFile) {
  // The child runs this body again: it takes the parent's folder from the
  // environment.
  constexpr const char *kFolderVariable = "TIDEWELL_TEST_ENDED_RUN_FOLDER";
  std::optional<TempDir> own;
  std::string folder;
  if (const char *given = std::getenv(kFolderVariable)) {
    folder = given;
  } else {
    own.emplace();
    folder = own->path();
    own->Write("a.seq", "ACGT");
    own->Write("out.fasta", "an earlier result");
    ASSERT_EQ(::_putenv_s(kFolderVariable, folder.c_str()), 0);
  }
  for (const bool killed : {false, true}) {
    EXPECT_EXIT(
        {
          Directory dir;
          if (!Directory::Open(folder, dir).ok()) std::exit(1);
          FastaFile out;
          CreateFastaFile(out, dir, "out");
          WriteFastaLine(out, ">a.seq");
          if (killed) ::TerminateProcess(::GetCurrentProcess(), 3);
          std::exit(3);
        },
        testing::ExitedWithCode(3), "");
  }
  ::_putenv_s(kFolderVariable, "");
  Directory dir;
  ASSERT_TRUE(Directory::Open(folder, dir).ok());
  Strings left;
  for (const DirEntry &entry : test::EntriesOf(dir)) left.push_back(entry.name);
  EXPECT_EQ(left, (Strings{"a.seq", "out.fasta"}));
  EXPECT_EQ(ReadBytes(folder + "\\out.fasta"), "an earlier result");
}

TEST(Windows, ClosedStandardStreamsAreOpenedOnNul) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  test::ChildStreams streams;
  streams.out = test::Stream::Closed;
  streams.err = test::Stream::Closed;
  const test::ChildResult result = test::RunCli({"--delete", dir.path(), "r"}, {}, {}, streams);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadBytes(dir / "r.fasta"), ">a.seq\r\nACGT\r\n");
  EXPECT_FALSE(Exists(dir / "a.seq"));
}

}  // namespace
}  // namespace tw
