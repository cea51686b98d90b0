// What the delete option takes and what it keeps. In the chosen folder only
// the files that went whole into this result and are unchanged since they
// were read are deleted; the .seq files of subfolders go as the option
// promises, but never those on another mount. What stays is said in the
// log, after "Waiting for delete seq files......". The changes are real,
// made at a chosen moment by the test's host (the window's run).
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HookedHost.h"
#include "hardening/Tree.h"
#include "platform/posix/SysCalls.h"
#include "hardening/MountNamespace.h"
#include "support/ChildCli.h"
#include "support/Nodes.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using namespace test;

void Append(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::app) << bytes;
}

TEST(KeptFiles, OnlyWhatWentWholeIntoTheResultIsDeleted) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  ::chmod((plate / "a.seq").c_str(), 0444);  // protected, and it stays: its mode too
  plate.Write("b.seq", "GG\n");
  plate.Write("n.seq", std::string("AC\0GT\n", 6));
  plate.Write("ro.seq", "TT\n");
  ::chmod((plate / "ro.seq").c_str(), 0444);
  plate.Write("sub/s.seq", "CC\n");
  plate.Write("notes.txt", "kept");
  ::chmod((plate / "notes.txt").c_str(), 0444);

  HookedHost host(plate.folder, "out");
  host.onEvent = [&](const std::string &event) {
    if (event == "list") plate.Write("late.seq", "arrived after the listing\n");
  };
  host.ChangeAt(2, [&] { Append(plate / "a.seq", "more\n"); });  // a.seq was read
  const Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Done);

  EXPECT_EQ(host.log, (std::vector<std::string>{
                          "Building your fasta files...", "Waiting for delete seq files......",
                          "Kept 3 .seq files: 1 changed since it was read, 1 arrived during the "
                          "run, 1 cut short by a NUL byte."}));
  Tree left = Snapshot(plate.folder);
  EXPECT_EQ(left.erase("out.fasta"), 1u);
  EXPECT_EQ(left, (Tree{{"a.seq", FileEntry("ACGT\nmore\n")},
                        {"late.seq", FileEntry("arrived after the listing\n")},
                        {"n.seq", FileEntry(std::string("AC\0GT\n", 6))},
                        {"notes.txt", FileEntry("kept")},
                        {"sub", "folder"}}));
  EXPECT_EQ(ModeOf(plate / "a.seq"), 0444u);
  EXPECT_EQ(ModeOf(plate / "notes.txt"), 0444u);
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(KeptFiles, AFileReplacedAfterItWasReadStays) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  plate.Write("b.seq", "GG\n");
  HookedHost host(plate.folder, "out");
  host.ChangeAt(2, [&] {
    fs::remove(plate / "a.seq");
    plate.Write("a.seq", "ACGT\n");  // the same bytes, another file
  });
  EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_TRUE(Exists(plate / "a.seq"));
  EXPECT_FALSE(Exists(plate / "b.seq"));
  EXPECT_EQ(host.log.back(), "Kept 1 .seq file: 1 changed since it was read.");
}

// a.seq grows between its first read and the one that would have found its
// end: the record holds the new bytes, and the file stays as one changed
// since it was read.
std::string growing;

TEST(KeptFiles, AFileThatGrewWhileItWasReadStays) {
  Plate plate;
  growing = plate.Write("a.seq", "ACGT\n");
  plate.Write("b.seq", "GG\n");
  sys::SysCalls calls = sys::RealSysCalls();
  calls.read = [](int fd, void *buffer, size_t count) {
    static int reads = 0;
    if (++reads == 2) Append(growing, "TT\n");
    return sys::RealSysCalls().read(fd, buffer, count);
  };
  sys::ScopedSysCalls seam(calls);
  HookedHost host(plate.folder, "out");
  EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), ">a.seq\r\nACGT\r\nTT\r\n>b.seq\r\nGG\r\n");
  EXPECT_EQ(ReadBytes(plate / "a.seq"), "ACGT\nTT\n");
  EXPECT_FALSE(Exists(plate / "b.seq"));
  EXPECT_EQ(host.log.back(), "Kept 1 .seq file: 1 changed since it was read.");
}

// Runs `tidewell-cli --delete` on the plate in a mount namespace of its own,
// with a tmpfs mounted on plate/usb (holding x.seq) and the neighbouring
// folder bind-mounted on plate/bound. What the mounts held afterwards is
// written into capture/left. False when this system gives no such mounts.
bool RunWithMounts(const Plate &plate, const TempDir &capture, ChildResult &result) {
  const std::string script =
      "plate=$1; next=$2; cli=$3; capture=$4\n"
      "mkdir \"$plate/usb\" \"$plate/bound\" || exit 97\n"
      "mount -t tmpfs tidewell-usb \"$plate/usb\" || exit 99\n"
      "mount --bind \"$next\" \"$plate/bound\" || exit 99\n"
      "echo ACGT >\"$plate/usb/x.seq\"\n"
      "\"$cli\" --delete \"$plate\" out >\"$capture/out\" 2>\"$capture/err\" </dev/null\n"
      "echo $? >\"$capture/status\"\n"
      "ls -A \"$plate/usb\" \"$plate/bound\" >\"$capture/left\"\n"
      "umount \"$plate/usb\" \"$plate/bound\" && rmdir \"$plate/usb\" \"$plate/bound\" || exit 96\n";
  return RunInMountNamespace(script, {plate.folder, plate.root / "next", CliPath(), capture.path()},
                             capture.path(), "the mounts", result);
}

TEST(KeptFiles, FoldersOnAnotherMountAreNotEntered) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  plate.Write("sub/s.seq", "CC\n");
  TempDir capture;
  ChildResult result;
  if (!RunWithMounts(plate, capture, result)) GTEST_SKIP() << "no mounts for this process";
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "Building your fasta files...\nWaiting for delete seq files......\nDone!!!\n");
  EXPECT_EQ(result.err, "Kept the .seq files of 2 folders on another file system.\n");
  EXPECT_EQ(ReadBytes(capture / "left"),
            plate.folder + "/bound:\ndoor.seq\n\n" + plate.folder + "/usb:\nx.seq\n");
  EXPECT_FALSE(Exists(plate / "a.seq"));
  EXPECT_FALSE(Exists(plate / "sub/s.seq"));
  EXPECT_TRUE(plate.OutsideIsUntouched()) << "the bind-mounted folder next door keeps door.seq";
}

}  // namespace
}  // namespace tw
