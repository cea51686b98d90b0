// Sequence files that fail or misbehave while they are read: a read that
// fails after part of the output is on the disk, memory that runs out, a
// file that reports no size, and a file of nothing but line ends under a
// small memory limit. The reading goes block by block; none of this may
// leave a partial output, delete a file or touch anything outside.
#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "hardening/Fasta.h"
#include "support/FaultInjection.h"
#include "support/HookedHost.h"
#include "hardening/Tree.h"
#include "platform/posix/SysCalls.h"
#include "support/ChildCli.h"
#include "support/Nodes.h"

namespace tw {
namespace {

using namespace test;

constexpr std::size_t kMiB = 1 << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

Records Plate2() { return {{"a.seq", Bases(700 * 1024)}, {"b.seq", Bases(300, 'C')}}; }

// Fails the second read of the run with EIO, noting how much of the output
// (its work file) had reached the disk by then.
struct FailingSecondRead {
  static inline std::string folder;
  static inline int reads = 0;
  static inline off_t outputOnDisk = -1;

  static sys::SysCalls Calls(const std::string &plateFolder) {
    folder = plateFolder;
    reads = 0;
    outputOnDisk = -1;
    sys::SysCalls calls = sys::Sys();
    calls.read = [](int fd, void *buffer, size_t count) -> ssize_t {
      if (++reads != 2) return sys::RealSysCalls().read(fd, buffer, count);
      Tree tree = Snapshot(folder);
      for (const auto &[name, entry] : TakeWorkFiles(tree)) {
        struct stat st;
        if (::stat((folder + "/" + name).c_str(), &st) == 0) outputOnDisk = st.st_size;
      }
      errno = EIO;
      return -1;
    };
    return calls;
  }
};

TEST(SeqRead, AReadThatFailsAfterPartOfTheOutputIsOnDiskEndsTheRun) {
  const NoUnnamedFiles named;  // the work file is looked at by its name
  Plate plate;
  Fill(plate, Plate2());
  const Tree before = Snapshot(plate.folder);

  HookedHost host(plate.folder, "out");  // the window's 128-byte blocks, delete on
  Outcome outcome;
  {
    sys::ScopedSysCalls scope(FailingSecondRead::Calls(plate.folder));
    outcome = RunInProcess(host);
  }
  EXPECT_GT(FailingSecondRead::outputOnDisk, 0) << "the first block's lines were written";
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "I/O error 1117.");
  EXPECT_EQ(host.messages, std::vector<std::string>{}) << "no Done!!!";
  EXPECT_EQ(Snapshot(plate.folder), before) << "no output, nothing deleted";
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(SeqRead, MemoryThatRunsOutNamesTheFileBeingRead) {
  Plate plate;
  Fill(plate, Plate2());
  const Tree before = Snapshot(plate.folder);

  HookedHost host(plate.folder, "out");
  host.ChangeAt(2, [] { throw std::bad_alloc(); });
  const Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "Cannot read file \"" + plate / "b.seq" + "\". Out of memory.");
  EXPECT_EQ(Snapshot(plate.folder), before);
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(SeqRead, AFileThatReportsNoSizeIsReadWhole) {
  const std::string proc = "/proc/version";
  struct stat st;
  if (::stat(proc.c_str(), &st) != 0 || st.st_size != 0) GTEST_SKIP() << "no " << proc;
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  MakeLink(proc, plate / "b.seq");

  const ChildResult result = RunCli({plate.folder, "out"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string text = ReadBytes(proc);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta({{"a.seq", "ACGT\n"}, {"b.seq", text}}));
}

TEST(SeqRead, LineEndsOnlyUnderAMemoryLimit) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs far more address space";
  // 16 MiB of line ends: 16 million empty lines, within 64 MiB of address
  // space for the whole program.
  Plate plate;
  plate.Write("a.seq", std::string(16 * kMiB, '\n'));
  plate.Write("b.seq", "ACGT\n");
  const ChildResult result = RunCli({plate.folder, "out"}, ChildLimits::Memory(64 * kMiB));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::string expected = ">a.seq\r\n";
  for (std::size_t i = 0; i < 16 * kMiB; ++i) expected += "\r\n";
  expected += ">b.seq\r\nACGT\r\n";
  EXPECT_TRUE(ReadBytes(plate / "out.fasta") == expected) << "the bytes differ";
}

}  // namespace
}  // namespace tw
