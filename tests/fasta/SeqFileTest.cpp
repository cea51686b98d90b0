/*
 * Tests the sequence file reader and its line splitter. Splitting is checked against expected
 * record bytes and against the fuzz model, for every block size and for every short input. Whole
 * files are then streamed through ReadSeqFile into an output, and the tests check the output
 * bytes, the byte count, the cut at a NUL and the fingerprint. Failures to open, to read and to
 * get memory are checked for the text they carry. Record, Split and OpenFailure turn inputs into
 * the bytes or messages that the tests compare.
 */
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/FastaFile.h"
#include "fasta/LineSplitter.h"
#include "fasta/SeqFile.h"
#include "fasta/SeqFileSupport.h"
#include "fuzz/Finding.h"
#include "fuzz/LineSplitCheck.h"
#include "fuzz/SplitCases.h"
#include "support/FaultInjection.h"
#include "support/SystemTexts.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using Lines = std::vector<std::string>;
using Blocks = std::vector<std::string_view>;
using namespace std::literals;
using fuzz::CheckBlocks;
using fuzz::Escaped;
using fuzz::InBlocksOf;
using test::ReadBytes;
using test::TempDir;

// Each line is followed by CRLF, so {"AC", "G"} gives "AC\r\nG\r\n". This is the form the output
// writes, so expected lines compare with split output byte for byte.
std::string Record(const Lines &lines) {
  std::string bytes;
  for (const std::string &line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

// What the splitter gives for these blocks, written as the output writes it.
std::string Split(const Blocks &blocks) {
  // Collects the splitter's pieces: Bytes appends part of a line as it is, and Line appends the
  // rest of a line and ends it with CRLF.
  struct Sink {
    std::string out;
    void Bytes(std::string_view piece) { out.append(piece); }
    void Line(std::string_view rest) { out.append(rest).append("\r\n"); }
  } sink;
  LineSplitter splitter;
  for (const std::string_view block : blocks) {
    // When Feed returns false, no later block is fed, but Finish is still called on the sink
    // either way.
    if (!splitter.Feed(block, sink)) break;
  }
  splitter.Finish(sink);
  return sink.out;
}

// Sizes 1 to 3 put single bytes and pairs on block edges, 64 and 65 sit at and just past a 64-byte
// scan, and 1 << 20 holds each input in one block.
constexpr std::size_t kBlockSizes[] = {1, 2, 3, 7, 64, 65, 1 << 20};

TEST(SeqFile, SplitRuleWhateverTheBlocks) {
  for (const fuzz::SplitCase &c : fuzz::SplitCases()) {
    for (const std::size_t size : kBlockSizes) {
      EXPECT_EQ(Split(InBlocksOf(c.bytes, size)), Record(c.lines))
          << Escaped(c.bytes) << " in blocks of " << size;
    }
  }
}

TEST(SeqFile, SplitAcrossBlockEdgesAgreesWithTheModel) {
  // Each case is fed first in the blocks written here, then rejoined and cut again by every size
  // in kBlockSizes.
  const Blocks cases[] = {
      {"A\r", "\nB"},            // CR | LF: one line end
      {"A\r", "", "\nB"},        // an empty block between them changes nothing
      {"A\r", "\rB"},            // CR | CR: two
      {"A\n", "\rB"},            // LF | CR: two
      {"A\r", "\n"},             // the file's last line end, split
      {"A\r", "\n", "\n"},       // then an empty line
      {"AC", "GT", "\r"},        // a line in three pieces
      {"AC", "\0GT\n"sv},         // NUL at the start of a block
      {"AC\0"sv, "GT\n"},         // NUL at the end of a block
      {"AC\r", "\0"sv, "GT\n"},   // NUL right after a CR at a block's end
      {"AC\n", "\0"sv},           // NUL after the last line: no empty line
      {"", "", "A", "", ""},     // empty blocks around a line
      {"\r", "\n", "\r", "\n"},  // two empty lines, every byte its own block
  };
  for (const Blocks &blocks : cases) {
    // CheckBlocks returns text only when the splitter and the model disagree, so an empty result
    // means they agree.
    EXPECT_EQ(CheckBlocks(blocks), "");
    std::string joined;
    for (const std::string_view block : blocks) joined.append(block);
    for (const std::size_t size : kBlockSizes) {
      EXPECT_EQ(CheckBlocks(InBlocksOf(joined, size)), "") << "in blocks of " << size;
    }
  }
}

TEST(SeqFile, SplitAgreesWithTheModelOnEveryShortInputAndAcrossScanEdges) {
  const char alphabet[] = {'A', '\r', '\n', '\0'};
  // Every string up to 6 bytes long over these four bytes is tried, 5461 tails in all, each placed
  // after six prefixes.
  for (int length = 0; length <= 6; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 4;
    for (int n = 0; n < combinations; ++n) {
      std::string tail;
      // n is read as base-4 digits, least significant first: at length 2, n = 6 gives digits 2 and
      // 1, so the tail is "\n\r".
      for (int i = 0, k = n; i < length; ++i, k /= 4) tail.push_back(alphabet[k % 4]);
      // Placed at the start, and straddling the 64-byte scans.
      for (std::size_t prefix : {0, 61, 62, 63, 64, 127}) {
        // Prefixes of 61 to 64 and 127 bytes put the tail's bytes across the 64-byte and 128-byte
        // scan boundaries.
        const std::string text = std::string(prefix, 'G') + tail;
        ASSERT_EQ(fuzz::CheckLineSplit(text), "") << "prefix " << prefix << ", tail #" << n;
      }
    }
  }
}

// Returns the failure's text, or "no failure" if the open succeeds; a failed open must also leave
// the file closed.
std::string OpenFailure(const std::string &path) {
  File file;
  try {
    OpenSeqFileAt(path, file);
  } catch (const EFOpenError &e) {
    EXPECT_FALSE(file.IsOpen());
    return e.what();
  }
  return "no failure";
}

TEST(SeqFile, ReadingWritesTheLinesWhateverTheBlocksAndTheReads) {
  TempDir dir;
  // Holds a 5000-byte line longer than most blocks, every line end form including a lone CR and
  // empty lines, 300 lines of 0 to 89 Cs, and a last line with no line end.
  std::string bytes = std::string(5000, 'G') + "\r\nTT\n\n\rA\r";
  for (int i = 0; i < 300; ++i) bytes += std::string(static_cast<std::size_t>(i % 90), 'C') + "\r\n";
  bytes += "last";
  const std::string path = dir.Write("a.seq", bytes);
  const std::string want = fuzz::ModelOutput(bytes);

  // Every read block size is paired with every output block size, so lines are cut at both ends in
  // different places.
  for (const std::size_t readBlock : {std::size_t{1}, std::size_t{3}, std::size_t{64},
                                      std::size_t{4096}, kSeqBlockSize}) {
    for (const std::size_t outputBlock : {kFastaBlockSize, std::size_t{7}, std::size_t{1} << 20}) {
      const Streamed streamed = Stream(dir, path, readBlock, outputBlock);
      EXPECT_EQ(streamed.output, want) << "read " << readBlock << ", write " << outputBlock;
      EXPECT_EQ(streamed.read.bytesRead, bytes.size());
      EXPECT_FALSE(streamed.read.cutAtNul);
    }
  }

  // Reads that bring fewer bytes than asked for, and reads interrupted by a
  // signal, change nothing.
  {
    test::ShortReads dribble(5);
    EXPECT_EQ(Stream(dir, path).output, want);
  }
#if !defined(_WIN32)
  {
    // The second read fails with EINTR, and the output must still match the model.
    test::FailCall interrupted(test::SysCall::Read, EINTR, 2);
    EXPECT_EQ(Stream(dir, path).output, want);
  }
#endif
}

TEST(SeqFile, ANulEndsTheDataAndTheReading) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "AC\r\nG\0T\n"s + std::string(100000, 'A'));
  // The failure is set past any read this file needs, so it only counts the reads.
  test::FailCall reads(test::SysCall::Read, test::kFaultIo, 1000);  // never reached: counts the reads
  // With 4-byte blocks, the first read gets "AC\r\n" and the second gets "G\0T\n", whose NUL ends
  // the data. bytesRead therefore counts 8 bytes, while the output and the fingerprint stop at
  // "AC\r\nG". The 100000 As after it are never read.
  const Streamed streamed = Stream(dir, path, 4);
  EXPECT_EQ(streamed.output, "AC\r\nG\r\n");
  EXPECT_EQ(reads.calls(), 2);
  EXPECT_EQ(streamed.read.bytesRead, 8u);
  EXPECT_TRUE(streamed.read.cutAtNul);
  EXPECT_EQ(streamed.read.fingerprint, Fingerprint::Of("AC\r\nG")) << "of what went in";

  // A large sparse file whose data ends at byte 5 is read one block far.
  const std::string sparse = dir.Write("sparse.seq", "ACGT\n");
  // Resizing to 1 GiB fills the file with zero bytes after "ACGT\n". The first block of
  // kSeqBlockSize already holds the NUL at byte 5, so exactly one block is read.
  std::filesystem::resize_file(test::FsPath(sparse), std::uintmax_t{1} << 30);
  const Streamed cut = Stream(dir, sparse);
  EXPECT_EQ(cut.output, "ACGT\r\n");
  EXPECT_EQ(cut.read.bytesRead, kSeqBlockSize);
  EXPECT_TRUE(cut.read.cutAtNul);
  EXPECT_EQ(cut.read.fingerprint, Fingerprint::Of("ACGT\n"));
}

// The fingerprint is that of the file's bytes, whatever blocks they came in.
TEST(SeqFile, TheFingerprintIsThatOfTheBytesWhateverTheBlocks) {
  TempDir dir;
  const std::string bytes = "ACGT\r\nGG\nTT" + std::string(70000, 'C');
  const std::string path = dir.Write("a.seq", bytes);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, kSeqBlockSize}) {
    EXPECT_EQ(Stream(dir, path, block).read.fingerprint, Fingerprint::Of(bytes)) << block;
  }
  // Shows that the fingerprint depends on the bytes, so the equalities above are not true of any
  // input.
  EXPECT_NE(Fingerprint::Of(bytes), Fingerprint::Of(bytes.substr(1)));
}

TEST(SeqFile, FilesThatCannotBeOpenedNameTheirAbsolutePath) {
  TempDir dir;
  const std::string sub = dir.MakeDir("sub.seq");
  EXPECT_EQ(OpenFailure(sub), "Cannot open file \"" + sub + "\". " + test::kTextOpeningAFolder);
  // A path with "/./" is named in the message by the same absolute path as sub.
  EXPECT_EQ(OpenFailure(dir / "/./sub.seq"),
            "Cannot open file \"" + sub + "\". " + test::kTextOpeningAFolder);
  EXPECT_EQ(OpenFailure(dir / "gone.seq"),
            "Cannot open file \"" + dir / "gone.seq" + "\". " + test::kTextNoSuchFile);
#if !defined(_WIN32)
  // A FIFO is refused with its own text instead of a system message.
  ASSERT_EQ(::mkfifo((dir / "fifo.seq").c_str(), 0644), 0);
  EXPECT_EQ(OpenFailure(dir / "fifo.seq"),
            "Cannot open file \"" + dir / "fifo.seq" + "\". Not a regular file");
#endif
}

TEST(SeqFile, AReadThatFailsEndsTheFileWithItsCodeAfterTheLinesBeforeIt) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\nGGCC\nTT\n");
  // An output block of 1 writes each byte through as soon as it is passed on, so the output shows
  // exactly how far reading got.
  OutputAndFile opened(dir, path, 1);
  {
    // The third read fails. By then "ACGT" and "\nGGC" are in, so the output holds the first line
    // and "GGC" with no line end.
    test::FailCall io(test::SysCall::Read, test::kFaultIo, 3);
    try {
      ReadSeqFile(opened.file, opened.out, path, 4);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError &e) {
      EXPECT_EQ(e.code(), 1117);
      EXPECT_STREQ(e.what(), "I/O error 1117");
    }
  }
  CloseFastaFile(opened.out);
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "ACGT\r\nGGC") << "written as far as it was read";
}

TEST(SeqFile, NoMemoryForTheBlockNamesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\n");
  OutputAndFile opened(dir, path);
  try {
    // A block of SIZE_MAX / 2 cannot be allocated. The message names the file by its absolute path
    // without the "./".
    ReadSeqFile(opened.file, opened.out, dir / "./a.seq", SIZE_MAX / 2);
    ADD_FAILURE() << "no failure";
  } catch (const EOutOfMemory &e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + path + "\". Out of memory");
  }
  CloseFastaFile(opened.out);
}

}  // namespace
}  // namespace tw
