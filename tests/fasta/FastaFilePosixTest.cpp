// The FASTA file on POSIX: permissions kept, FIFOs and locks refused, links
// to devices and files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/FastaFileSupport.h"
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
  Folder dir;
  const std::string path = dir.Write("out.fasta", std::string(1000, 'X'));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  WriteFastaLine(out, std::string(300, 'A'));
  EXPECT_EQ(ReadBytes(path), std::string(1000, 'X')) << "untouched while the run writes";
  EXPECT_EQ(out.WorkName().rfind(".out.fasta.tidewell-", 0), 0u);
  EXPECT_EQ(SizeOnDisk(dir / out.WorkName()), 256u);
  CloseFastaFile(out);
  EXPECT_EQ(ReadBytes(path), std::string(300, 'A') + "\r\n");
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
  CreateFastaFile(running, dir.dir, "busy.fasta");

  ExpectRefusedBeforeAnyChange(dir, {
      {"ro.fasta", "File access denied."},  // honoured even for root
      {"folder.fasta", "File access denied."},
      {"fifo.fasta", "File access denied."},  // refused, never waited on
      {"locked.fasta", "I/O error 32."},      // a program writes it
      {"busy.fasta", "I/O error 32."},        // another run writes it
      {"sub/x.fasta", "I/O error 123."},      // not a name of this folder
  });
  EXPECT_EQ(ReadBytes(dir / "ro.fasta"), "precious");
  EXPECT_EQ(ReadBytes(locked), "held");
  ::close(holder);
  DiscardFastaFile(running);
}

TEST(FastaFile, LinkToDevFullIsWrittenThroughAndFailsAtOnce) {
  Folder dir;
  ASSERT_EQ(::symlink("/dev/full", (dir / "out.fasta").c_str()), 0);
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  EXPECT_TRUE(out.WritesThrough());
  WriteFastaBytes(out, ">a.");  // a device gets a line at its end, not before
  EXPECT_EQ(ShownFailure([&] { WriteFastaLine(out, "seq"); }), "I/O error 112.");
  EXPECT_TRUE(out.IsOpen()) << "a failed block leaves the file open";
  EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), "I/O error 112.");
  EXPECT_FALSE(out.IsOpen());
  EXPECT_TRUE(Others(dir, {"out.fasta"}).empty());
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
