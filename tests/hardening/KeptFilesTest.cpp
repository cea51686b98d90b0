// What the delete option takes and what it keeps. In the chosen folder only
// the files that went whole into this result and are unchanged since they
// were read are deleted; the .seq files of subfolders go as the option
// promises, but never those on another mount. What stays is said in the
// log, after "Waiting for delete seq files......". The changes are real,
// made at a chosen moment by the test's host (the window's run).
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "platform/Directory.h"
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
                          "run, 1 cut short by a NUL byte.",
                          "Deleted 3 .seq files; 1 of them in a subfolder, in no FASTA."}));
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
  EXPECT_EQ(host.log, (std::vector<std::string>{"Building your fasta files...", "Waiting for delete seq files......",
                                                "Kept 1 .seq file: 1 changed since it was read.",
                                                "Deleted 1 .seq file."}));
}

// a.seq grows between its opening and its read: the read brings more than
// the size it had when opened, so it is read on to the end it has then; the
// record holds the new bytes, and the file stays as one changed since it
// was read.
std::string growing;

TEST(KeptFiles, AFileThatGrewWhileItWasReadStays) {
  Plate plate;
  growing = plate.Write("a.seq", "ACGT\n");
  plate.Write("b.seq", "GG\n");
  sys::SysCalls calls = sys::RealSysCalls();
  calls.read = [](int fd, void *buffer, size_t count) {
    static int reads = 0;
    if (++reads == 1) Append(growing, "TT\n");
    return sys::RealSysCalls().read(fd, buffer, count);
  };
  sys::ScopedSysCalls seam(calls);
  HookedHost host(plate.folder, "out");
  EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), ">a.seq\r\nACGT\r\nTT\r\n>b.seq\r\nGG\r\n");
  EXPECT_EQ(ReadBytes(plate / "a.seq"), "ACGT\nTT\n");
  EXPECT_FALSE(Exists(plate / "b.seq"));
  EXPECT_EQ(host.log, (std::vector<std::string>{"Building your fasta files...", "Waiting for delete seq files......",
                                                "Kept 1 .seq file: 1 changed since it was read.",
                                                "Deleted 1 .seq file."}));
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
  EXPECT_EQ(result.out, "Building your fasta files...\nWaiting for delete seq files......\n"
                        "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA.\nDone!!!\n");
  EXPECT_EQ(result.err, "Kept the .seq files of 2 folders on another file system.\n");
  EXPECT_EQ(ReadBytes(capture / "left"),
            plate.folder + "/bound:\ndoor.seq\n\n" + plate.folder + "/usb:\nx.seq\n");
  EXPECT_FALSE(Exists(plate / "a.seq"));
  EXPECT_FALSE(Exists(plate / "sub/s.seq"));
  EXPECT_TRUE(plate.OutsideIsUntouched()) << "the bind-mounted folder next door keeps door.seq";
}

// The dry run predicts the run: the same status and the same lines about
// what would be kept, on plates where the run deletes all it is to, where
// it keeps a file an earlier clean-up left under its private name, and
// where it keeps a file whose data a NUL byte cut short.
TEST(KeptFiles, TheDryRunAndTheRunAgree) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> files;
    int status;
  };
  const Case cases[] = {
      {"everything goes", {{"a.seq", "ACGT\n"}, {"sub/s.seq", "CC\n"}}, 0},
      {"a file left under a private name", {{"a.seq", "ACGT\n"}, {".tidewell-deleting-A1B2C3", "GG\n"}}, 3},
      {"a file cut short by a NUL byte", {{"a.seq", "ACGT\n"}, {"n.seq", std::string("A\0T", 3)}}, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    for (const auto &[name, bytes] : c.files) plate.Write(name, bytes);
    const ChildResult dry = RunCli({"--dry-run", "--delete", plate.folder, "out"});
    const ChildResult run = RunCli({"--delete", plate.folder, "out"});
    EXPECT_EQ(dry.status, c.status);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(dry.err, run.err);
  }
}

// A subfolder the run cannot read keeps its .seq files, and says so: in the
// run and in the dry run, with exit status 3. The child cannot bypass the
// permission bits, even as root.
TEST(KeptFiles, ASubfolderThatCannotBeReadIsNamed) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  plate.Write("locked/x.seq", "CC\n");
  plate.Write("open/y.seq", "GG\n");
  ::chmod((plate / "locked").c_str(), 0);
  const std::string line = "Kept the .seq files of 1 folder that could not be read: \"" + plate.folder +
                           "/locked\": Permission denied.\n";

  const ChildResult dry = RunCli({"--dry-run", "--delete", plate.folder, "out"}, ChildLimits::PermissionBitsBind());
  EXPECT_EQ(dry.status, 3);
  EXPECT_EQ(dry.out, "a.seq\nWould delete:\n" + plate.folder + "/a.seq\n" + plate.folder + "/open/y.seq\n");
  EXPECT_EQ(dry.err, line);

  const ChildResult run = RunCli({"--delete", plate.folder, "out"}, ChildLimits::PermissionBitsBind());
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "Building your fasta files...\nWaiting for delete seq files......\n"
                     "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA.\nDone!!!\n");
  EXPECT_EQ(run.err, line);
  ::chmod((plate / "locked").c_str(), 0755);
  EXPECT_TRUE(Exists(plate / "locked/x.seq"));
  EXPECT_FALSE(Exists(plate / "open/y.seq"));
  EXPECT_FALSE(Exists(plate / "a.seq"));
}

// A subfolder removed, or swapped for a link, after the walk listed its
// parent and before it entered it: its files are not deleted, and it is said.
TEST(KeptFiles, ASubfolderGoneOrSwappedForALinkDuringTheCleanUpIsNamed) {
  struct Case {
    const char *what;
    void (*change)(const Plate &);
    const char *reason;
  };
  const Case cases[] = {
      {"removed", [](const Plate &p) { fs::rename(p / "sub", p.root / "moved"); }, "No such file or directory"},
      {"swapped for a link", [](const Plate &p) {
         fs::rename(p / "sub", p.root / "moved");
         fs::create_directory_symlink(p.root / "next", p / "sub");
       }, "Not a directory"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    plate.Write("a.seq", "ACGT\n");
    plate.Write("sub/s.seq", "CC\n");
    HookedHost host(plate.folder, "out");
    // The walk lists the folder as it starts, then takes a.seq before sub.
    sys::SysCalls calls = sys::RealSysCalls();
    static std::function<void()> change;
    change = [&] { c.change(plate); };
    calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
      if (change && std::string(oldpath) == "a.seq") std::exchange(change, nullptr)();
      return sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    };
    {
      sys::ScopedSysCalls seam(calls);
      EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
    }
    change = nullptr;
    EXPECT_EQ(host.log.end()[-2], "Kept the .seq files of 1 folder that could not be read: \"" + plate.folder +
                                      "/sub\": " + c.reason + ".");
    EXPECT_EQ(host.log.back(), "Deleted 1 .seq file.");
    EXPECT_TRUE(Exists(plate.root / "moved/s.seq"));
    EXPECT_TRUE(Exists(plate.root / "next/door.seq")) << "the link's folder untouched";
  }
}

// A subfolder moved out of the plate between two of its deletions (to an
// archive folder beside it): nothing more is deleted in it where it now
// lies; it is named, and the run says it kept files (exit 3 in the CLI).
TEST(KeptFiles, ASubfolderMovedOutOfThePlateDuringTheCleanUpIsNamed) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  for (const char *name : {"sub/s1.seq", "sub/s2.seq", "sub/s3.seq"}) plate.Write(name, "CC\n");
  static std::function<void()> move;
  move = [&] { fs::rename(plate / "sub", plate.root / "archive"); };
  sys::SysCalls calls = sys::RealSysCalls();
  calls.unlinkat = [](int dirfd, const char *path, int flags) {
    const int removed = sys::RealSysCalls().unlinkat(dirfd, path, flags);
    static int removals = 0;
    // a.seq, then sub/s1.seq
    if (removed == 0 && std::string_view(path).starts_with(kHeldFilePrefix) && ++removals == 2 && move) {
      std::exchange(move, nullptr)();
    }
    return removed;
  };
  HookedHost host(plate.folder, "out");
  {
    sys::ScopedSysCalls seam(calls);
    EXPECT_EQ(RunInProcess(host).ending, Ending::Done);
  }
  move = nullptr;
  EXPECT_EQ(host.log, (std::vector<std::string>{
                          "Building your fasta files...", "Waiting for delete seq files......",
                          "Kept the .seq files of 1 folder that was moved, replaced or removed during the clean-up: \"" +
                              plate.folder + "/sub\".",
                          "Deleted 2 .seq files; 1 of them in a subfolder, in no FASTA."}));
  ASSERT_TRUE(host.cleanUp.has_value());
  EXPECT_TRUE(host.cleanUp->keptAnything);
  EXPECT_EQ(host.cleanUp->kept, 2u);
  EXPECT_FALSE(Exists(plate.root / "archive/s1.seq"));
  EXPECT_TRUE(Exists(plate.root / "archive/s2.seq"));
  EXPECT_TRUE(Exists(plate.root / "archive/s3.seq"));
}

// Where statx gives no mount id (Linux before 5.8), the one name_to_handle_at
// gives stands in for it; where neither gives one, no subfolder is entered.
// In a child of the test, in a mount namespace of its own, with a folder from
// outside bind-mounted into the plate from the same disk. The child exits
// with what stayed: 1 for bound/door.seq, 2 for same/s.seq, 4 more when the
// report counts 2 folders on another file system, 8 more for 1.
int WithoutStatxMountIds(const Plate &plate, bool handlesToo) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      ::_exit(99);
    }
    ::mkdir((plate / "bound").c_str(), 0755);
    if (::mount((plate.root / "next").c_str(), (plate / "bound").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(99);
    }
    sys::SysCalls calls = sys::RealSysCalls();
    calls.statx = [](int, const char *, int, unsigned, struct statx *) {
      errno = ENOSYS;
      return -1;
    };
    if (handlesToo) {
      calls.nametohandle = [](int, const char *, struct file_handle *, int *, int) {
        errno = EOPNOTSUPP;
        return -1;
      };
    }
    sys::ScopedSysCalls seam(calls);
    Directory dir;
    DeletionReport report;
    DeletionRules rules;
    if (!Directory::Open(plate.folder, dir).ok()) ::_exit(98);
    DeleteFilesByExt(dir, ".seq", rules, report);
    int left = (Exists(plate / "bound/door.seq") ? 1 : 0) + (Exists(plate / "same/s.seq") ? 2 : 0);
    left += report.otherMounts == 2 ? 4 : report.otherMounts == 1 ? 8 : 0;
    ::umount((plate / "bound").c_str());
    ::_exit(left);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::rmdir((plate / "bound").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KeptFiles, ABindMountIsSeenWithoutStatxMountIds) {
  for (const bool handlesToo : {false, true}) {
    SCOPED_TRACE(handlesToo ? "no mount id at all" : "mount ids from name_to_handle_at");
    Plate plate;
    plate.Write("same/s.seq", "CC\n");
    const int left = WithoutStatxMountIds(plate, handlesToo);
    if (left == 99) GTEST_SKIP() << "no mounts for this process";
    // Either way the folder outside keeps its file; with no mount id the
    // plate's own subfolder is not entered either, and is counted.
    EXPECT_EQ(left, handlesToo ? 1 + 2 + 4 : 1 + 8);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

}  // namespace
}  // namespace tw
