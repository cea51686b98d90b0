/*
 * These tests check how FindFilesToList and LoadSeqFileList fill a StringList from an opened
 * folder. FindFilesToList appends the entries whose names match a pattern, with letters matched
 * regardless of case. LoadSeqFileList empties the list before listing, so a failed folder listing
 * leaves it empty.
 */
#include <gtest/gtest.h>

#include "fasta/FileList.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using Strings = std::vector<std::string>;

TEST(FileList, ListsEveryMatchingEntryOfTheFolderOnly) {
  test::TempDir dir;
  for (const char *name : {"b.seq", "A.SEQ", ".hidden.seq", "c.Seq", "x.seq.bak", "seq",
                           "x.sequence", "notes.txt"}) {
    dir.Write(name, "");
  }
  test::SetReadOnly(dir.Write("ro.seq", ""), true);
  dir.MakeDir("folder.seq");
  dir.Write("sub/deep.seq", "");
  const Directory folder = test::OpenedFolder(dir.path());

  StringList list = {"kept.seq"};
  EXPECT_TRUE(FindFilesToList(folder, "*.seq", list).ok());
  // "kept.seq" stays first because the find appends. Hidden, read-only and folder entries match,
  // while sub/deep.seq, x.seq.bak, x.sequence, "seq" and notes.txt do not.
  EXPECT_EQ(list, (Strings{"kept.seq", ".hidden.seq", "A.SEQ", "b.seq", "c.Seq", "folder.seq",
                           "ro.seq"}));

  EXPECT_TRUE(LoadSeqFileList(folder, list).ok());
  EXPECT_EQ(list.front(), ".hidden.seq") << "the load empties the list first";
  // The load gives the six matches without kept.seq.
  EXPECT_EQ(list.size(), 6u);

  // A folder whose listing fails adds nothing.
  const test::FailCall fail(test::SysCall::Getdents, test::kFaultIo);
  // The list was emptied before the listing failed, so none of its six names remain.
  EXPECT_FALSE(LoadSeqFileList(folder, list).ok());
  EXPECT_TRUE(list.empty());
}

TEST(FileList, PatternLettersIgnoreCase) {
  test::TempDir dir;
  dir.Write("a.seq", "");
  dir.Write("B.SEQ", "");
  StringList list;
  EXPECT_TRUE(FindFilesToList(test::OpenedFolder(dir.path()), "*.SEQ", list).ok());
  EXPECT_EQ(list, (Strings{"a.seq", "B.SEQ"}));
}

}  // namespace
}  // namespace tw
