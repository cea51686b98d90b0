// The build run on POSIX: devices, line breaks in names, the order of syncs
// and renames, failures of single calls counted through the seam.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/BuildRun.h"
#include "support/FakeHost.h"
#include "support/FaultInjection.h"
#include "support/Placeholders.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Ending;
using test::Exists;
using test::FakeHost;
using test::HostWithHistory;
using test::Outcome;
using test::ReadBytes;
using test::RunInProcess;
using test::TempDir;
using Strings = std::vector<std::string>;

TEST(BuildRun, OutputToADeviceNeverLeadsToTheDeletion) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  ASSERT_EQ(::symlink("/dev/null", (dir / "out.fasta").c_str()), 0);
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(ReadBytes(dir / "a.seq"), "ACGT") << "the only copy is kept";
  EXPECT_EQ(host.log, Strings{"Building your fasta files..."});
  EXPECT_EQ(host.messages, Strings{"Done!!!"});
}

TEST(BuildRun, ACloseThatFailsIsAFailureToo) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  Outcome outcome;
  {
    // The closes of a one-file run: the look for leftover work files, the
    // listing, the sequence file, then the output; last the folder's own.
    test::FailCall fail(test::SysCall::Close, EIO, 4);
    outcome = RunInProcess(host);
    EXPECT_EQ(fail.calls(), 5);
  }
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.shown, "I/O error 1117.");
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), ">a.seq\r\nACGT\r\n") << "renamed, whole, before the close";
  EXPECT_TRUE(Exists(dir / "a.seq")) << "nothing deleted after a failure";
  EXPECT_TRUE(host.messages.empty());
}

TEST(BuildRun, ANameWithALineBreakStopsTheRunBeforeAnythingIsWritten) {
  // As a header line such a name would break the file's CR LF lines, or
  // forge a record of its own.
  const char *names[] = {
      "b\r.seq",
      "b\n.seq",
      "b.seq\r\n>FAKE.seq\r\nGATTACA\r\n>b2.seq",
  };
  for (const char *name : names) {
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    dir.Write(name, "TT");
    dir.Write("out.fasta", "an earlier result");
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.deleteOption = true;
    const Outcome outcome = RunInProcess(host);
    EXPECT_EQ(outcome.ending, Ending::Failed);
    const std::string shown = test::Filled(dir / name, {{"\r", "<CR>"}, {"\n", "<LF>"}});
    EXPECT_EQ(outcome.shown, "Cannot use the file \"" + shown + "\": its name holds a line break.");
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), "an earlier result");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3)
        << "nothing written or deleted";
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(BuildRun, TheResultIsOnDiskBeforeAnythingIsDeleted) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  FakeHost host = HostWithHistory(dir.path(), "out");
  host.deleteOption = true;
  test::CallRecord record;
  host.onEvent = [&](const std::string &event) { record.calls.push_back(event); };
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);

  // a.seq is moved aside under a private name, checked there, then deleted.
  std::vector<std::string> order;
  for (const std::string &call : record.calls) {
    if (call.rfind("unlink .tidewell-deleting-", 0) == 0) {
      order.push_back("unlink (held)");
    } else if (call.rfind("unlink .", 0) != 0 && call != "clear-log") {
      order.push_back(call);
    }
  }
  EXPECT_EQ(order, (Strings{"list", "log:Building your fasta files...", "fdatasync",
                            "rename out.fasta", "fsync", "log:Waiting for delete seq files......",
                            "move a.seq", "unlink (held)", "log:Deleted 1 .seq file.", "message:Done!!!"}));
}

TEST(BuildRun, AFolderThatCannotBeListedIsSaidSoWhereTheHostWantsIt) {
  // The window keeps its message for a folder it cannot search;
  // tidewell-cli says why.
  for (const bool reports : {false, true}) {
    TempDir dir;
    dir.Write("a.seq", "ACGT");
    dir.Write("out.fasta", "an earlier result");
    FakeHost host = HostWithHistory(dir.path(), "out");
    host.reportsUnlistableFolder = reports;
    Outcome outcome;
    {
      // The first listing, of two reads, looks for leftover work files.
      test::FailCall fail(test::SysCall::Getdents, EIO, 3);
      outcome = RunInProcess(host);
    }
    if (reports) {
      EXPECT_EQ(outcome.ending, Ending::Failed);
      EXPECT_EQ(outcome.shown, "Cannot list folder \"" + dir.path() + "\". Input/output error.");
    } else {
      EXPECT_EQ(outcome.ending, Ending::Stopped);
      EXPECT_EQ(outcome.shown, "No .seq files in this folder!");
    }
    EXPECT_EQ(ReadBytes(dir / "out.fasta"), "an earlier result");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

TEST(BuildRun, PathsJoinTheFolderAndNameAsTheyAre) {
  EXPECT_EQ(OutputPath("/data/plate", "out"), "/data/plate/out.fasta");
  EXPECT_EQ(OutputPath("/data/plate", "out.fasta"), "/data/plate/out.fasta.fasta");
  EXPECT_EQ(OutputPath("/data/plate", "  "), "/data/plate/  .fasta");
  EXPECT_EQ(OutputPath("/", "out"), "//out.fasta");
  EXPECT_FALSE(OutputPathTooLong("/data", std::string(249, 'n')));
  EXPECT_TRUE(OutputPathTooLong("/data", std::string(250, 'n')));
}

}  // namespace
}  // namespace tw
