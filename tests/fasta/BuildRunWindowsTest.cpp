// The run on Windows: an input another program is writing, device names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/BuildRun.h"
#include "platform/Directory.h"
#include "support/Deletion.h"
#include "support/FakeHost.h"
#include "support/HeldWin32.h"
#include "support/SystemTexts.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Held;
using test::Ending;
using test::Exists;
using test::FakeHost;
using test::HostWithHistory;
using test::ReadBytes;
using test::RunInProcess;
using test::TempDir;
using Strings = std::vector<std::string>;

TEST(Windows, AnInputHeldOpenForWritingEndsTheRunWithTheSharingViolation) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  const std::string b = dir.Write("b.seq", "GG");
  dir.Write("out.fasta", "an earlier result");
  // The handle shares read and write access, and the run's open of b.seq is still refused with the
  // sharing violation.
  Held writer(b, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  const test::Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "Cannot open file \"" + b + "\". " + test::kTextSharingViolation + ".");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), "an earlier result");
  EXPECT_TRUE(Exists(dir / "a.seq"));
}

// Three spellings of the null device name are tried: upper case, lower case and with an extension.
TEST(Windows, ADeviceNameResultIsWrittenThroughAndNeverLeadsToTheDeletion) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  for (const char *name : {"NUL", "nul", "NUL.txt"}) {
    FakeHost host = HostWithHistory(dir.path(), name);
    host.deleteOption = true;
    // Each run must end Done and log only the one building line, even with host.deleteOption set.
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done) << name;
    EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
  }
  // After all three runs, a.seq still holds ACGT and the folder lists a.seq alone, so the run
  // neither deleted the input nor created a file named like the device.
  EXPECT_EQ(ReadBytes(dir / "a.seq"), "ACGT") << "the only copy is kept";
  Directory folder;
  ASSERT_TRUE(Directory::Open(dir.path(), folder).ok());
  EXPECT_EQ(test::EntriesOf(folder), (std::vector<DirEntry>{{"a.seq", false}})) << "no file named like a device";
}

}  // namespace
}  // namespace tw
