#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/Failures.h"
#include "fasta/SeqFile.h"
#include "fasta/ShownMessage.h"
#include "support/FaultInjection.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempDir;

off_t SizeOnDisk(const std::string &path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_size;
}

unsigned PermissionsOf(const std::string &path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// A folder with the open descriptor the run would hold.
struct Folder : TempDir {
  Folder() { EXPECT_TRUE(Directory::Open(path(), dir).ok()); }
  Directory dir;
};

// The message the user would see for the failure fn raises.
template <class Fn>
std::string ShownFailure(Fn fn) {
  try {
    fn();
  } catch (const Failure &failure) {
    return ShownMessage(failure.what());
  }
  return "no failure";
}

void WriteRecord(FastaFile &out, const std::string &folder, const std::string &name) {
  const std::string path = folder + "/" + name;
  File file;
  OpenSeqFile(path, file);
  WriteFastaLine(out, ">" + name);
  ReadSeqFile(file, out, path);
}

// Names in the folder other than those given: what a run left behind.
std::vector<std::string> Others(const Folder &folder, std::vector<std::string> known) {
  std::vector<std::string> others;
  for (const DirEntry &entry : folder.dir.Entries()) {
    if (std::find(known.begin(), known.end(), entry.name) == known.end()) others.push_back(entry.name);
  }
  return others;
}

TEST(FastaFile, WorkedExampleGivesItsFortyBytesWhateverTheBlock) {
  Folder dir;
  dir.Write("a.seq", "ACGT\nGG");
  dir.Write("b.seq", "");
  dir.Write("c.seq", "TT\r\n\r\n");
  const std::string expected =
      ">a.seq\r\nACGT\r\nGG\r\n>b.seq\r\n>c.seq\r\nTT\r\n\r\n";
  ASSERT_EQ(expected.size(), 40u);

  for (std::size_t block : {kFastaBlockSize, std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta", block);
    for (const char *name : {"a.seq", "b.seq", "c.seq"}) WriteRecord(out, dir.path(), name);
    CloseFastaFile(out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), expected) << "block " << block;
  }
  EXPECT_TRUE(Others(dir, {"a.seq", "b.seq", "c.seq", "out.fasta"}).empty());
}

TEST(FastaFile, ALineWrittenInPiecesGivesTheBytesOfOneWrite) {
  Folder dir;
  const std::string longLine(300, 'G');
  const std::string whole = ">a.seq\r\nACGT\r\n" + longLine + "\r\n\r\nTT\r\n";
  for (std::size_t block : {kFastaBlockSize, std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta", block);
    WriteFastaLine(out, ">a.seq");
    WriteFastaBytes(out, "AC");
    WriteFastaBytes(out, "");
    WriteFastaLine(out, "GT");
    for (std::size_t at = 0; at < longLine.size(); at += 110) {
      WriteFastaBytes(out, std::string_view(longLine).substr(at, 110));
    }
    WriteFastaLine(out, "");
    WriteFastaLine(out, "");
    WriteFastaBytes(out, "TT");
    WriteFastaLine(out, "");
    CloseFastaFile(out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), whole) << "block " << block;
  }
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
  EXPECT_EQ(SizeOnDisk(dir / out.WorkName()), 256);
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

  struct Case {
    const char *name;
    std::string shown;
  };
  const Case cases[] = {
      {"ro.fasta", "File access denied."},  // honoured even for root
      {"folder.fasta", "File access denied."},
      {"fifo.fasta", "File access denied."},  // refused, never waited on
      {"locked.fasta", "I/O error 32."},      // a program writes it
      {"busy.fasta", "I/O error 32."},        // another run writes it
      {"sub/x.fasta", "I/O error 123."},      // not a name of this folder
  };
  const auto before = dir.dir.Entries();
  for (const Case &c : cases) {
    FastaFile out;
    EXPECT_EQ(ShownFailure([&] { CreateFastaFile(out, dir.dir, c.name); }), c.shown) << c.name;
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(dir.dir.Entries(), before);
  EXPECT_EQ(ReadBytes(dir / "ro.fasta"), "precious");
  EXPECT_EQ(ReadBytes(locked), "held");
  ::close(holder);
  DiscardFastaFile(running);
}

TEST(FastaFile, LeftoversOfAKilledRunAreRemovedByTheNextRunOfThatResult) {
  Folder dir;
  dir.Write(".out.fasta.tidewell-Ab3xYz", "half a record");
  dir.Write(".other.fasta.tidewell-Ab3xYz", "another result's");
  dir.Write(".out.fasta.tidewell-notours", "not six letters");
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  CloseFastaFile(out);
  EXPECT_FALSE(Exists(dir / ".out.fasta.tidewell-Ab3xYz"));
  EXPECT_TRUE(Exists(dir / ".other.fasta.tidewell-Ab3xYz"));
  EXPECT_TRUE(Exists(dir / ".out.fasta.tidewell-notours"));
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "");
}

TEST(FastaFile, WorkFileNamesStayWithinTheNameLimit) {
  EXPECT_EQ(WorkFilePrefix("run 1.fasta"), ".run 1.fasta.tidewell-");
  const std::string longName = std::string(249, 'n') + ".fasta";
  const std::string prefix = WorkFilePrefix(longName);
  EXPECT_LE(prefix.size() + 6, 255u);
  EXPECT_EQ(prefix, WorkFilePrefix(longName)) << "the same result, the same prefix";
  EXPECT_NE(prefix, WorkFilePrefix(std::string(248, 'n') + "m.fasta"));

  Folder dir;
  FastaFile out;
  CreateFastaFile(out, dir.dir, longName);
  CloseFastaFile(out);
  EXPECT_TRUE(Exists(dir / longName));
}

TEST(FastaFile, OutputReachesTheWorkFileInWholeBlocks) {
  Folder dir;
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  const std::string work = dir / out.WorkName();
  std::size_t written = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string line(static_cast<std::size_t>(i % 13) * 7, 'A');
    WriteFastaLine(out, line);
    written += line.size() + 2;
    const off_t size = SizeOnDisk(work);
    EXPECT_EQ(static_cast<std::size_t>(size) % kFastaBlockSize, 0u) << "after line " << i;
    EXPECT_EQ(static_cast<std::size_t>(size), written / kFastaBlockSize * kFastaBlockSize);
  }
  CloseFastaFile(out);
  EXPECT_EQ(static_cast<std::size_t>(SizeOnDisk(dir / "out.fasta")), written);
}

TEST(FastaFile, AnOutputOfExactly128BytesIsOnDiskBeforeClose) {
  Folder dir;
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'C'));
  EXPECT_EQ(static_cast<std::size_t>(SizeOnDisk(dir / out.WorkName())), kFastaBlockSize);
  EXPECT_EQ(out.Pending(), 0u);
  {
    test::FailCall noMoreWrites(test::SysCall::Write, EIO, 1, true);
    CloseFastaFile(out);
    EXPECT_EQ(noMoreWrites.calls(), 0) << "close has nothing left to write";
  }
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

TEST(FastaFile, AFailedBlockIsLostAndTheFileNeverBecomesTheResult) {
  Folder dir;
  dir.Write("out.fasta", "earlier result");
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  test::FailCall secondWrite(test::SysCall::Write, ENOSPC, 2);
  WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'A'));  // block 1
  EXPECT_EQ(ShownFailure([&] { WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'G')); }), "I/O error 112.");
  EXPECT_EQ(out.Pending(), 0u);
  EXPECT_EQ(ReadBytes(dir / out.WorkName()), std::string(kFastaBlockSize - 2, 'A') + "\r\n")
      << "the blocks before it stay";
  WriteFastaLine(out, "T");
  EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), "I/O error 112.");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "earlier result");
  EXPECT_TRUE(Others(dir, {"out.fasta"}).empty());
}

TEST(FastaFile, FailuresAtCloseLeaveOneWholeResultAndNoWorkFile) {
  struct Case {
    test::SysCall call;
    int errnum;
    int nth;
    std::string shown;
    std::string result;
  };
  const std::string earlier = "earlier result";
  const std::string whole = "ACGT\r\n";
  const Case cases[] = {
      {test::SysCall::Write, EDQUOT, 1, "I/O error 112.", earlier},  // the last block
      {test::SysCall::Sync, EIO, 1, "I/O error 1117.", earlier},     // the file's sync
      {test::SysCall::Rename, EBUSY, 1, "I/O error 170.", earlier},
      // Once renamed, the result is whole and in place; the run still fails.
      {test::SysCall::Close, EIO, 1, "I/O error 1117.", whole},
      {test::SysCall::Sync, EIO, 2, "I/O error 1117.", whole},  // the folder's sync
  };
  for (const Case &c : cases) {
    Folder dir;
    dir.Write("out.fasta", "earlier result");
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta");
    WriteFastaLine(out, "ACGT");
    {
      test::FailCall fail(c.call, c.errnum, c.nth);
      EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), c.shown);
    }
    DiscardFastaFile(out);  // what the run does after a failure
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.result);
    EXPECT_TRUE(Others(dir, {"out.fasta"}).empty());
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
