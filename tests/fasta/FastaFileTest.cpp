/*
 * These tests drive FastaFile through its calls in order: CreateFastaFile in an opened folder,
 * then WriteFastaLine, which ends each line with CRLF, and WriteFastaBytes, which adds bytes with
 * no line end. The run then calls CloseFastaFile, which must make the result whole, or
 * DiscardFastaFile after a failure. Output reaches a work file in the folder in whole blocks of
 * kFastaBlockSize, or of the size given to CreateFastaFile, and close writes what is pending,
 * syncs and renames the work file over the result. test::FailCall makes the nth call of a chosen
 * system call fail, so each failure can be checked for what it shows and what it leaves on disk.
 */
#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/FastaFileSupport.h"
#include "fasta/SeqFileSupport.h"
#include "fasta/SeqFile.h"
#include "platform/Path.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Exists;
using test::ReadBytes;

// The header is written before ReadSeqFile copies the file's lines into out, so each record is its
// name line followed by its content.
void WriteRecord(FastaFile &out, const std::string &folder, const std::string &name) {
  const std::string path = JoinPath(folder, name);
  File file;
  OpenSeqFileAt(path, file);
  WriteFastaLine(out, ">" + name);
  ReadSeqFile(file, out, path);
}

// a.seq's LF becomes CRLF and its unterminated GG gains one. Empty b.seq gives a header alone, and
// c.seq keeps its empty line. That totals 18 + 8 + 14 = 40 bytes.
TEST(FastaFile, WorkedExampleGivesItsFortyBytesWhateverTheBlock) {
  Folder dir;
  dir.Write("a.seq", "ACGT\nGG");
  dir.Write("b.seq", "");
  dir.Write("c.seq", "TT\r\n\r\n");
  const std::string expected =
      ">a.seq\r\nACGT\r\nGG\r\n>b.seq\r\n>c.seq\r\nTT\r\n\r\n";
  ASSERT_EQ(expected.size(), 40u);

  // A block of 1 writes every byte at once. A block of 7 cuts lines and line ends apart, and 1 <<
  // 20 exceeds the output, so only close writes it. The bytes must come out the same for each.
  for (std::size_t block : {kFastaBlockSize, std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta", block);
    for (const char *name : {"a.seq", "b.seq", "c.seq"}) WriteRecord(out, dir.path(), name);
    CloseFastaFile(out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), expected) << "block " << block;
  }
  EXPECT_TRUE(Others(dir, {"a.seq", "b.seq", "c.seq", "out.fasta"}).empty());
}

// "AC", then an empty piece, then the line "GT" give "ACGT\r\n". The 300 G's arrive as 110, 110
// and 80 bytes, and WriteFastaLine("") ends that line.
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
    // The second empty line adds a bare CRLF; the third ends the "TT" written as bytes.
    WriteFastaLine(out, "");
    WriteFastaBytes(out, "TT");
    WriteFastaLine(out, "");
    CloseFastaFile(out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), whole) << "block " << block;
  }
}

// Only the file with this result's prefix and the suffix A3X7Z0 is removed. The alike names differ
// by result name, length, lower case, a dot or a trailing "~", and each is kept.
TEST(FastaFile, LeftoversOfAKilledRunAreRemovedByTheNextRunOfThatResult) {
  Folder dir;
  dir.Write(".out.fasta.tidewell-A3X7Z0", "half a record");
  // Only the prefix and six of the generator's letters are a leftover.
  const char *alike[] = {".other.fasta.tidewell-A3X7Z0", ".out.fasta.tidewell-notours",
                         ".out.fasta.tidewell-AB.seq", ".out.fasta.tidewell-backup",
                         ".out.fasta.tidewell-Ab3xYz", ".out.fasta.tidewell-A3X7Z0~"};
  for (const char *name : alike) dir.Write(name, "not a leftover");
  // A folder with a leftover-shaped name is left in place.
  dir.MakeDir(".out.fasta.tidewell-F0L0D0");
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  // Create followed at once by close gives an empty result.
  CloseFastaFile(out);
  EXPECT_FALSE(Exists(dir / ".out.fasta.tidewell-A3X7Z0"));
  for (const char *name : alike) EXPECT_EQ(ReadBytes(dir / name), "not a leftover") << name;
  EXPECT_TRUE(Exists(dir / ".out.fasta.tidewell-F0L0D0"));
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "");
}

// For a short name the prefix is a dot, the name and ".tidewell-". A 255-byte name still gets a
// prefix that leaves room for the six-character suffix. Two 255-byte names that differ only at
// their 249th byte get different prefixes.
TEST(FastaFile, WorkFileNamesStayWithinTheNameLimit) {
  EXPECT_EQ(WorkFilePrefix("run 1.fasta"), ".run 1.fasta.tidewell-");
  const std::string longName = std::string(249, 'n') + ".fasta";
  const std::string prefix = WorkFilePrefix(longName);
  EXPECT_LE(prefix.size() + 6, 255u);
  EXPECT_EQ(prefix, WorkFilePrefix(longName)) << "the same result, the same prefix";
  EXPECT_NE(prefix, WorkFilePrefix(std::string(248, 'n') + "m.fasta"));

  Folder dir;
  FastaFile out;
  // The result itself keeps its full long name.
  CreateFastaFile(out, dir.dir, longName);
  CloseFastaFile(out);
  EXPECT_TRUE(Exists(dir / longName));
}

TEST(FastaFile, OutputReachesTheWorkFileInWholeBlocks) {
  const test::NoUnnamedFiles named;  // the work file is looked at by its name
  Folder dir;
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  const std::string work = dir / out.WorkName();
  std::size_t written = 0;
  // Lines are (i % 13) * 7 bytes plus CRLF, so written runs 2, 11, 27, 50 and so on. The work
  // file's size must always be written rounded down to a whole block, and the rest stays pending
  // until close.
  for (int i = 0; i < 50; ++i) {
    const std::string line(static_cast<std::size_t>(i % 13) * 7, 'A');
    WriteFastaLine(out, line);
    written += line.size() + 2;
    const std::size_t size = SizeOnDisk(work);
    EXPECT_EQ(size % kFastaBlockSize, 0u) << "after line " << i;
    EXPECT_EQ(size, written / kFastaBlockSize * kFastaBlockSize);
  }
  CloseFastaFile(out);
  EXPECT_EQ(SizeOnDisk(dir / "out.fasta"), written);
}

TEST(FastaFile, AnOutputOfExactly128BytesIsOnDiskBeforeClose) {
  const test::NoUnnamedFiles named;  // the work file is looked at by its name
  Folder dir;
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  // kFastaBlockSize - 2 bytes plus CRLF fill exactly one block, which goes to disk at once and
  // leaves nothing pending.
  WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'C'));
  EXPECT_EQ(SizeOnDisk(dir / out.WorkName()), kFastaBlockSize);
  EXPECT_EQ(out.Pending(), 0u);
  {
    // With writes set to fail, close must make no write call at all, so a full last block is never
    // written again.
    test::FailCall noMoreWrites(test::SysCall::Write, test::kFaultIo, 1, true);
    CloseFastaFile(out);
    EXPECT_EQ(noMoreWrites.calls(), 0) << "close has nothing left to write";
  }
}

TEST(FastaFile, AFailedBlockIsLostAndTheFileNeverBecomesTheResult) {
  const test::NoUnnamedFiles named;  // the work file is looked at by its name
  Folder dir;
  dir.Write("out.fasta", "earlier result");
  FastaFile out;
  CreateFastaFile(out, dir.dir, "out.fasta");
  // Only the second write call fails, which is the block completed by the second line.
  test::FailCall secondWrite(test::SysCall::Write, test::kFaultDiskFull, 2);
  WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'A'));  // block 1
  EXPECT_EQ(ShownFailure([&] { WriteFastaLine(out, std::string(kFastaBlockSize - 2, 'G')); }), "I/O error 112.");
  // The failed block's bytes are dropped rather than kept pending, so the file now lacks them for
  // good.
  EXPECT_EQ(out.Pending(), 0u);
#if !defined(_WIN32)  // a file marked for deletion on close opens for no one
  EXPECT_EQ(ReadBytes(dir / out.WorkName()), std::string(kFastaBlockSize - 2, 'A') + "\r\n")
      << "the blocks before it stay";
#endif
  // Writes are still accepted after the failure, but close reports the same error and does not
  // rename.
  WriteFastaLine(out, "T");
  EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), "I/O error 112.");
  // The earlier result stays and the work file is gone, even though the work file holds a whole
  // first block.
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
  // An earlier result of fewer records, which the new one replaces.
  const std::string earlier = ">a.seq\r\nACGT\r\n";
  const std::string whole = earlier + ">b.seq\r\nGG\r\n";
  using test::kFaultIo;
  // Failures before the rename leave the earlier result; those after it leave the new whole one.
  const Case cases[] = {
#if defined(_WIN32)
      {test::SysCall::Write, test::kFaultDiskFull, 1, "I/O error 112.", earlier},  // the last block
#else
      {test::SysCall::Write, EDQUOT, 1, "I/O error 112.", earlier},  // the last block
#endif
      {test::SysCall::Sync, kFaultIo, 1, "I/O error 1117.", earlier},  // the file's sync
      {test::SysCall::Rename, test::kFaultBusy, 1, "I/O error 170.", earlier},
      // Once renamed, the result is whole and in place; the run still fails.
      // Closed before: the earlier result, read for the comparison, and on
      // Windows the handles of each look at the result's name.
#if defined(_WIN32)
      {test::SysCall::Close, kFaultIo, 5, "I/O error 1117.", whole},
#else
      {test::SysCall::Close, kFaultIo, 2, "I/O error 1117.", whole},
#endif
      // The folder's sync; on Windows, which has none, the file's flush
      // that takes the rename to the disk.
      {test::SysCall::Sync, kFaultIo, 2, "I/O error 1117.", whole},
  };
  for (const Case &c : cases) {
    Folder dir;
    dir.Write("out.fasta", earlier);
    FastaFile out;
    CreateFastaFile(out, dir.dir, "out.fasta");
    for (const char *line : {">a.seq", "ACGT", ">b.seq", "GG"}) WriteFastaLine(out, line);
    {
      test::FailCall fail(c.call, c.errnum, c.nth);
      EXPECT_EQ(ShownFailure([&] { CloseFastaFile(out); }), c.shown);
    }
    DiscardFastaFile(out);  // what the run does after a failure
    EXPECT_FALSE(out.IsOpen());
    // Whichever step failed, out.fasta holds exactly one complete version and no work file
    // remains.
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.result);
    EXPECT_TRUE(Others(dir, {"out.fasta"}).empty());
  }
}

}  // namespace
}  // namespace tw
