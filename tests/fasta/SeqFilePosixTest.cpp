// Reading sequence files on POSIX: a file whose size says nothing of its
// data, and files that change while they are read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/FastaFile.h"
#include "fasta/SeqFile.h"
#include "fasta/SeqFileSupport.h"
#include "fuzz/LineSplitCheck.h"
#include "platform/File.h"
#include "platform/posix/SysCalls.h"
#include "support/FaultInjection.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(SeqFile, AFileIsReadToTheEndItHasNotTheSizeItReported) {
  TempDir dir;
  // /proc reports a size of 0 for files that hold text.
  const std::string proc = "/proc/version";
  File probe;
  if (!test::OpenForReadingAt(proc, probe).ok() || probe.Size() != 0) GTEST_SKIP() << "no " << proc;
  const std::string text = ReadBytes(proc);
  ASSERT_FALSE(text.empty());
  const Streamed streamed = Stream(dir, proc, 16);
  EXPECT_EQ(streamed.output, fuzz::ModelOutput(text));
  EXPECT_EQ(streamed.read.bytesRead, text.size());
}

// A file is read once when it holds the size it reported: the read that
// stops short at that size is its end. Where the size is wrong by the time
// it is read, the file is read until a read finds nothing.
TEST(SeqFile, TheSizeAtOpeningSparesTheReadThatFindsTheEndButIsNotTrusted) {
  TempDir dir;
  struct Case {
    const char *what;
    std::size_t block;
    void (*afterOpening)(const std::string &path);
    std::string output;
    int reads;
  };
  const Case cases[] = {
      {"as it was", kSeqBlockSize, nullptr, "ACGT\r\nGG\r\n", 1},
      {"in blocks", 4, nullptr, "ACGT\r\nGG\r\n", 2},
      {"exactly one block: one read more", 7, nullptr, "ACGT\r\nGG\r\n", 2},
      {"grown", kSeqBlockSize, [](const std::string &p) { std::ofstream(p, std::ios::app) << "CC\nT"; },
       "ACGT\r\nGGCC\r\nT\r\n", 2},
      {"shrunk", kSeqBlockSize, [](const std::string &p) { ASSERT_EQ(::truncate(p.c_str(), 3), 0); },
       "ACG\r\n", 2},
  };
  for (const Case &c : cases) {
    const std::string path = dir.Write("a.seq", "ACGT\nGG");
    OutputAndFile opened(dir, path);
    if (c.afterOpening != nullptr) c.afterOpening(path);
    test::FailCall reads(test::SysCall::Read, test::kFaultIo, 1000);  // never reached: counts
    const ReadExtent read = ReadSeqFile(opened.file, opened.out, path, c.block);
    EXPECT_EQ(reads.calls(), c.reads) << c.what;
    CloseFastaFile(opened.out);
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), c.output) << c.what;
    EXPECT_EQ(read.bytesRead == opened.file.Size(), c.afterOpening == nullptr) << c.what << ": read whole";
    std::filesystem::remove(dir / "out.fasta");  // each case writes a result of its own
  }
}

// Another program that writes the file, and takes its write lock to do so.
class Writer {
 public:
  explicit Writer(const std::string &path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~Writer() { ::close(fd_); }
  // Whether it got the lock, never waiting.
  bool Lock() {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }

 private:
  int fd_;
};

// A file held write-locked by another program is refused whether it is to
// be read in one read (its lock only tested) or in several (held from the
// opening); a file read in several reads keeps writers that lock out for as
// long as it is read, also one that has grown past its first read since it
// was opened; and a writer that locked it in the meantime refuses it then.
TEST(SeqFile, ReadLocksStandForSharingWhereMoreThanOneReadIsMade) {
  TempDir dir;
  const std::string path = dir.Write("a.seq", "ACGT\nGG");
  const std::string inUse = "Cannot open file \"" + path + "\". The file is in use by another process";
  const Directory folder = test::OpenedFolder(dir.path());
  for (const std::size_t block : {std::size_t{4}, kSeqBlockSize}) {
    Writer writer(path);
    ASSERT_TRUE(writer.Lock());
    File file;
    try {
      SeqFileReader(block).Open(folder, "a.seq", path, file);
      ADD_FAILURE() << "no failure, block " << block;
    } catch (const EFOpenError &e) {
      EXPECT_EQ(e.what(), inUse) << block;
      EXPECT_FALSE(file.IsOpen());
    }
  }

  {
    File file;
    SeqFileReader(4).Open(folder, "a.seq", path, file);
    EXPECT_FALSE(Writer(path).Lock()) << "held from the opening";
  }

  for (const bool writerLocks : {false, true}) {
    dir.Write("a.seq", "ACGT\nGG");
    FastaFile out;
    CreateFastaFile(out, folder, "out.fasta");
    SeqFileReader reader(16);
    File file;
    reader.Open(folder, "a.seq", path, file);
    std::ofstream(path, std::ios::app) << std::string(20, 'C');  // past the first read
    Writer writer(path);
    if (writerLocks) {
      ASSERT_TRUE(writer.Lock());
    }
    try {
      reader.Read(file, out, path);
      EXPECT_FALSE(writerLocks);
      EXPECT_FALSE(writer.Lock()) << "held since its second read";
    } catch (const EFOpenError &e) {
      EXPECT_TRUE(writerLocks);
      EXPECT_EQ(e.what(), inUse);
    }
    DiscardFastaFile(out);
  }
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

}  // namespace
}  // namespace tw
