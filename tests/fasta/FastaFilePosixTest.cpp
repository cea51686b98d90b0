// The FASTA file on POSIX: permissions kept, FIFOs and locks refused, links
// to devices and files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/FastaFileSupport.h"
#include "support/FaultInjection.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Exists;
using test::ReadBytes;

unsigned PermissionsOf(const std::string &path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(FastaFile, AnExistingResultIsReplacedWholeOnlyAtClose) {
  const test::NoUnnamedFiles named;  // the work file is looked at by its name
  Folder dir;
  const std::string earlier = ">a.seq\r\n" + std::string(1000, 'X') + "\r\n";
  const std::string path = dir.Write("out.fasta", earlier);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  for (const std::string &line : {std::string(">a.seq"), std::string(1000, 'X'), std::string(">b.seq")}) {
    WriteFastaLine(out, line);
  }
  WriteFastaLine(out, std::string(300, 'A'));
  EXPECT_EQ(ReadBytes(path), earlier) << "untouched while the run writes";
  EXPECT_EQ(out.WorkName().rfind(".out.fasta.tidewell-", 0), 0u);
  EXPECT_EQ(SizeOnDisk(dir / out.WorkName()), 1280u);
  CloseFastaFile(out);
  EXPECT_EQ(ReadBytes(path), earlier + ">b.seq\r\n" + std::string(300, 'A') + "\r\n");
  EXPECT_EQ(PermissionsOf(path), 0640u) << "the permissions of the file replaced";
  EXPECT_TRUE(Others(dir, {"out.fasta"}).empty());
}

TEST(FastaFile, RefusalsComeBeforeAnythingChanges) {
  Folder dir;
  test::SetReadOnly(dir.Write("ro.fasta", "precious"), true);
  dir.MakeDir("folder.fasta");
  test::MakeFifo(dir / "fifo.fasta");
  const std::string locked = dir.Write("locked.fasta", "held");
  const int holder = ::open(locked.c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
  FastaFile running;
  const Directory other = test::OpenedFolder(dir.path());  // another run's
  CreateFastaFile(running, other, "busy.fasta");

  ExpectRefusedBeforeAnyChange(dir, {
      {"ro.fasta", "File access denied."},  // honoured even for root
      {"folder.fasta", "File access denied."},
      {"fifo.fasta", "File access denied."},  // refused, never waited on
      {"locked.fasta", "I/O error 32."},      // a program writes it
      {"busy.fasta", "I/O error 32."},        // another run writes it
      {"BUSY.fasta", "I/O error 32."},        // one file where letter case is ignored
      {"sub/x.fasta", "I/O error 123."},      // not a name of this folder
  });
  EXPECT_EQ(ReadBytes(dir / "ro.fasta"), "precious");
  EXPECT_EQ(ReadBytes(locked), "held");
  ::close(holder);
  DiscardFastaFile(running);
}

// Only the null device is written through; a link to any other device, a
// file or a folder is replaced by the result, and what it led to is never
// written.
TEST(FastaFile, LinksAtTheResultsNameAreReplacedNeverFollowed) {
  Folder dir;
  const std::string outside = dir.Write("elsewhere.txt", "another file");
  dir.MakeDir("folder");
  const std::string link = dir / "out.fasta";
  for (const std::string &target : {std::string("/dev/full"), std::string("/dev/zero"), std::string("/dev/tty"),
                                   outside, dir / "folder", dir / "missing"}) {
    SCOPED_TRACE(target);
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta");
    EXPECT_FALSE(out.WritesThrough());
    WriteFastaLine(out, ">a.seq");
    CloseFastaFile(out);
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link replaced";
    EXPECT_EQ(ReadBytes(link), ">a.seq\r\n");
  }
  EXPECT_EQ(ReadBytes(outside), "another file");
  EXPECT_TRUE(Others(dir, {"elsewhere.txt", "folder", "out.fasta"}).empty());

  ::unlink(link.c_str());
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  EXPECT_TRUE(out.WritesThrough());
  WriteFastaLine(out, ">a.seq");
  CloseFastaFile(out);
  char target[32] = {};
  EXPECT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0) << "the link to the null device stays";
  EXPECT_STREQ(target, "/dev/null");
}

// The result keeps the 0777 bits of the one it replaces, never setuid,
// setgid or sticky; the work file is never more open than that result.
TEST(FastaFile, TheResultKeepsOnlyThePermissionBitsOfTheOneReplaced) {
  const test::NoUnnamedFiles named;  // the work file is looked at by its name
  for (const unsigned mode : {06755u, 01640u, 0600u, 0200u, 0666u}) {
    SCOPED_TRACE(mode);
    Folder dir;
    const std::string path = dir.Write("out.fasta", ">a.seq\r\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta");
    EXPECT_EQ(PermissionsOf(dir / out.WorkName()) & ~(mode & 0777), 0u) << "never more open";
    WriteFastaLine(out, ">a.seq");
    if ((mode & 0400) == 0 && ::geteuid() != 0) {
      // What it holds cannot be read, so cannot be known: it is not replaced.
      EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), "File access denied.");
      continue;
    }
    CloseFastaFile(out);
    EXPECT_EQ(PermissionsOf(path), mode & 0777);
  }
}

// The file at the result's name after the rename must be the one written:
// a file put at the work file's name becomes the result, and the run fails
// before anything could be deleted.
TEST(FastaFile, AFileMovedToTheWorkNameNeverPassesForTheResult) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed work file" : "named work file");
    Folder dir;
    dir.Write("decoy", "not the plate's");
    static std::string decoy;
    decoy = dir / "decoy";
    std::optional<test::NoUnnamedFiles> named;
    if (!unnamed) named.emplace();
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta");
    WriteFastaLine(out, ">a.seq");
    {
      const test::BeforeRename swap([](int dirfd, const char *from, const char *to) {
        if (std::string(to) == "out.fasta") ::renameat(AT_FDCWD, decoy.c_str(), dirfd, from);
      });
      EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), "I/O error 32.");
    }
    DiscardFastaFile(out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), "not the plate's");
  }
}

TEST(FastaFile, DiscardRemovesTheWorkFileAndNeverTouchesWhatTheNamePointsAt) {
  Folder dir;
  const std::string target = dir.Write("elsewhere.seq", "an input");
  ASSERT_EQ(::symlink(target.c_str(), (dir / "link.fasta").c_str()), 0);
  ASSERT_EQ(::link(target.c_str(), (dir / "hard.fasta").c_str()), 0);
  for (const char *name : {"link.fasta", "hard.fasta"}) {
    FastaFile out;
    CreateFastaFile(out, dir.dir, name);
    WriteFastaLine(out, std::string(300, 'A'));
    DiscardFastaFile(out);
    EXPECT_TRUE(Exists(dir / name));
    EXPECT_EQ(ReadBytes(target), "an input") << name;
  }
  EXPECT_TRUE(Others(dir, {"elsewhere.seq", "link.fasta", "hard.fasta"}).empty());
}

}  // namespace
}  // namespace tw
