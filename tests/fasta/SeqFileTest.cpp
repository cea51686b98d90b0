#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/FastaFile.h"
#include "fasta/LineSplitter.h"
#include "fasta/SeqFile.h"
#include "fuzz/Finding.h"
#include "fuzz/LineSplitCheck.h"
#include "fuzz/SplitCases.h"
#include "platform/Path.h"
#include "platform/posix/SysCalls.h"
#include "support/FaultInjection.h"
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

std::string Record(const Lines &lines) {
  std::string bytes;
  for (const std::string &line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

// What the splitter gives for these blocks, written as the output writes it.
std::string Split(const Blocks &blocks) {
  struct Sink {
    std::string out;
    void Bytes(std::string_view piece) { out.append(piece); }
    void Line(std::string_view rest) { out.append(rest).append("\r\n"); }
  } sink;
  LineSplitter splitter;
  for (const std::string_view block : blocks) {
    if (!splitter.Feed(block, sink)) break;
  }
  splitter.Finish(sink);
  return sink.out;
}

constexpr std::size_t kBlockSizes[] = {1, 2, 3, 7, 64, 65, 1 << 20};

TEST(SeqFile, SplitRuleWhateverTheBlocks) {
  for (const fuzz::SplitCase &c : fuzz::SplitCases()) {
    for (const std::size_t size : kBlockSizes) {
      EXPECT_EQ(Split(InBlocksOf(c.bytes, size)), Record(c.lines))
          << Escaped(c.bytes) << " in blocks of " << size;
    }
  }
}

// Line ends and NULs where one block meets the next, given as blocks, then
// cut again at every block size; each against the fuzz target's model.
TEST(SeqFile, SplitAcrossBlockEdgesAgreesWithTheModel) {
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
  for (int length = 0; length <= 6; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 4;
    for (int n = 0; n < combinations; ++n) {
      std::string tail;
      for (int i = 0, k = n; i < length; ++i, k /= 4) tail.push_back(alphabet[k % 4]);
      // Placed at the start, and straddling the 64-byte scans.
      for (std::size_t prefix : {0, 61, 62, 63, 64, 127}) {
        const std::string text = std::string(prefix, 'G') + tail;
        ASSERT_EQ(fuzz::CheckLineSplit(text), "") << "prefix " << prefix << ", tail #" << n;
      }
    }
  }
}

// The test's folder, open as a run holds it.
Directory Opened(const TempDir &dir) {
  Directory folder;
  EXPECT_TRUE(Directory::Open(dir.path(), folder).ok());
  return folder;
}

struct Streamed {
  std::string output;
  SeqFileRead read;
};

// The record lines ReadSeqFile writes for the file at path.
Streamed Stream(const TempDir &dir, const std::string &path, std::size_t readBlock = kSeqBlockSize,
                std::size_t outputBlock = kFastaBlockSize) {
  FastaFile out;
  const Directory folder = Opened(dir);
  CreateFastaFile(out, folder, "out.fasta", outputBlock);
  File file;
  OpenSeqFile(path, file);
  Streamed streamed;
  streamed.read = ReadSeqFile(file, out, path, readBlock);
  CloseFastaFile(out);
  streamed.output = ReadBytes(dir / "out.fasta");
  return streamed;
}

std::string OpenFailure(const std::string &path) {
  File file;
  try {
    OpenSeqFile(path, file);
  } catch (const EFOpenError &e) {
    EXPECT_FALSE(file.IsOpen());
    return e.what();
  }
  return "no failure";
}

TEST(SeqFile, ReadingWritesTheLinesWhateverTheBlocksAndTheReads) {
  TempDir dir;
  std::string bytes = std::string(5000, 'G') + "\r\nTT\n\n\rA\r";
  for (int i = 0; i < 300; ++i) bytes += std::string(static_cast<std::size_t>(i % 90), 'C') + "\r\n";
  bytes += "last";
  const std::string path = dir.Write("a.seq", bytes);
  const std::string want = fuzz::ModelOutput(bytes);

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
  sys::SysCalls dribble = sys::RealSysCalls();
  dribble.read = [](int fd, void *buffer, size_t count) {
    return sys::RealSysCalls().read(fd, buffer, count < 5 ? count : 5);
  };
  {
    sys::ScopedSysCalls scope(dribble);
    EXPECT_EQ(Stream(dir, path).output, want);
  }
  {
    test::FailCall interrupted(test::SysCall::Read, EINTR, 2);
    EXPECT_EQ(Stream(dir, path).output, want);
  }
}

TEST(SeqFile, ANulEndsTheDataAndTheReading) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "AC\r\nG\0T\n"s + std::string(100000, 'A'));
  test::FailCall reads(test::SysCall::Read, EIO, 1000);  // never reached: counts the reads
  const Streamed streamed = Stream(dir, path, 4);
  EXPECT_EQ(streamed.output, "AC\r\nG\r\n");
  EXPECT_EQ(reads.calls(), 2);
  EXPECT_EQ(streamed.read.bytesRead, 8u);
  EXPECT_TRUE(streamed.read.cutAtNul);

  // A large sparse file whose data ends at byte 5 is read one block far.
  const std::string sparse = dir.Write("sparse.seq", "ACGT\n");
  ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 30), 0);
  const Streamed cut = Stream(dir, sparse);
  EXPECT_EQ(cut.output, "ACGT\r\n");
  EXPECT_EQ(cut.read.bytesRead, kSeqBlockSize);
  EXPECT_TRUE(cut.read.cutAtNul);
}

TEST(SeqFile, AFileIsReadToTheEndItHasNotTheSizeItReported) {
  TempDir dir;
  // /proc reports a size of 0 for files that hold text.
  const std::string proc = "/proc/version";
  File probe;
  if (!OpenForReading(proc, probe).ok() || probe.Size() != 0) GTEST_SKIP() << "no " << proc;
  const std::string text = ReadBytes(proc);
  ASSERT_FALSE(text.empty());
  const Streamed streamed = Stream(dir, proc, 16);
  EXPECT_EQ(streamed.output, fuzz::ModelOutput(text));
  EXPECT_EQ(streamed.read.bytesRead, text.size());
}

// Changes the file between the first read and the second.
struct BetweenReads {
  static inline std::string path;
  static inline void (*change)(const std::string &path) = nullptr;
  static inline int reads = 0;

  static sys::SysCalls Calls() {
    reads = 0;
    sys::SysCalls calls = sys::RealSysCalls();
    calls.read = [](int fd, void *buffer, size_t count) {
      if (++reads == 2) change(path);
      return sys::RealSysCalls().read(fd, buffer, count);
    };
    return calls;
  }
};

TEST(SeqFile, AFileThatShrinksOrGrowsWhileReadIsReadToItsNewEnd) {
  TempDir dir;
  struct Case {
    const char *what;
    std::string bytes;
    void (*change)(const std::string &path);
    std::string output;
    std::uint64_t bytesRead;
  };
  const Case cases[] = {
      {"shrinks", "ACGT\nGGCC\nTTAA\n",
       [](const std::string &p) { ASSERT_EQ(::truncate(p.c_str(), 7), 0); }, "ACGT\r\nGG\r\n", 7},
      {"shrinks to the bytes read", "ACGT\nGGCC\n",
       [](const std::string &p) { ASSERT_EQ(::truncate(p.c_str(), 4), 0); }, "ACGT\r\n", 4},
      {"grows", "ACGT\nGG",
       [](const std::string &p) { std::ofstream(p, std::ios::app) << "CC\rTT"; },
       "ACGT\r\nGGCC\r\nTT\r\n", 12},
  };
  for (const Case &c : cases) {
    const std::string path = dir.Write("a.seq", c.bytes);
    BetweenReads::path = path;
    BetweenReads::change = c.change;
    sys::ScopedSysCalls scope(BetweenReads::Calls());
    const Streamed streamed = Stream(dir, path, 4);
    EXPECT_EQ(streamed.output, c.output) << c.what;
    EXPECT_EQ(streamed.read.bytesRead, c.bytesRead) << c.what;
  }
}

TEST(SeqFile, FilesThatCannotBeOpenedNameTheirAbsolutePath) {
  TempDir dir;
  const std::string sub = dir.MakeDir("sub.seq");
  ASSERT_EQ(::mkfifo((dir / "fifo.seq").c_str(), 0644), 0);
  EXPECT_EQ(OpenFailure(sub), "Cannot open file \"" + sub + "\". Is a directory");
  EXPECT_EQ(OpenFailure(dir.path() + "//./sub.seq"),
            "Cannot open file \"" + sub + "\". Is a directory");
  EXPECT_EQ(OpenFailure(dir / "gone.seq"),
            "Cannot open file \"" + dir / "gone.seq" + "\". No such file or directory");
  EXPECT_EQ(OpenFailure(dir / "fifo.seq"),
            "Cannot open file \"" + dir / "fifo.seq" + "\". Not a regular file");
}

TEST(SeqFile, AReadThatFailsEndsTheFileWithItsCodeAfterTheLinesBeforeIt) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\nGGCC\nTT\n");
  FastaFile out;
  const Directory folder = Opened(dir);
  CreateFastaFile(out, folder, "out.fasta", 1);
  File file;
  OpenSeqFile(path, file);
  {
    test::FailCall io(test::SysCall::Read, EIO, 3);
    try {
      ReadSeqFile(file, out, path, 4);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError &e) {
      EXPECT_EQ(e.code(), 1117);
      EXPECT_STREQ(e.what(), "I/O error 1117");
    }
  }
  CloseFastaFile(out);
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "ACGT\r\nGGC") << "written as far as it was read";
}

TEST(SeqFile, NoMemoryForTheBlockNamesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\n");
  FastaFile out;
  const Directory folder = Opened(dir);
  CreateFastaFile(out, folder, "out.fasta");
  File file;
  OpenSeqFile(path, file);
  try {
    ReadSeqFile(file, out, dir.path() + "/./a.seq", SIZE_MAX / 2);
    ADD_FAILURE() << "no failure";
  } catch (const EOutOfMemory &e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + path + "\". Out of memory");
  }
  CloseFastaFile(out);
}

}  // namespace
}  // namespace tw
