// The result and its work file on Windows: the read-only attribute, files
// held open without sharing, invalid names, a work file no other program can
// touch and that goes however the program ends.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/FastaFileSupport.h"
#include "platform/Directory.h"
#include "platform/win32/Wide.h"
#include "support/Deletion.h"
#include "support/HeldWin32.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Held;
using test::ReadBytes;
using test::TempDir;
using Strings = std::vector<std::string>;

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

}  // namespace
}  // namespace tw
