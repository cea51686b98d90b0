// A power cut, for real: the plate lies on a small ext4 (and XFS) file
// system in a file on a loop device; the run with the delete option is cut
// at a chosen moment by the file system's shutdown ioctl without flushing
// its log (what survives is what a power cut leaves); the file system is
// then mounted again, which replays its log, and what it holds is checked:
// every .seq file that is gone from its name has its record, byte for byte,
// in the result, and the result is the earlier one or the new one, whole,
// never a part. The run is the window's, in a child of the test, in a mount
// namespace of its own; the moments are reached through the platform seam.
// Skipped, with a line that says so, where loop devices or mounts are not
// allowed.
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hardening/Fasta.h"
#include "platform/posix/SysCalls.h"
#include "support/HookedHost.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using namespace test;

// The shutdown ioctl of ext4 and XFS (EXT4_IOC_SHUTDOWN, XFS_IOC_GOINGDOWN),
// and its flag that drops the log's last unwritten part, as a power cut does.
constexpr unsigned long kGoingDown = _IOR('X', 125, std::uint32_t);
constexpr std::uint32_t kNoLogFlush = 2;

enum class Moment {
  Writing,             // the 4th block of the result written
  BeforeResultRename,  // the result's name looked at again, the rename not yet made
  AfterResultRename,   // the result renamed into place, the folder not yet synced
  AfterMoveAside,      // the first .seq file moved aside for its deletion
  DuringDeletion,      // the third held .seq file about to be removed
};

const char *NameOf(Moment moment) {
  switch (moment) {
    case Moment::Writing: return "while writing";
    case Moment::BeforeResultRename: return "right before the result's rename";
    case Moment::AfterResultRename: return "right after the result's rename";
    case Moment::AfterMoveAside: return "right after a file was moved aside";
    case Moment::DuringDeletion: return "during the deletion";
  }
  return "";
}

// What the child needs of the seam: where to cut, and the file system.
struct Cut {
  static inline Moment moment;
  static inline int count = 0;
  static inline int mountFd = -1;
  static inline bool reached = false;  // the run came to the moment

  // Cuts once, and lets go of the file system so that it can be unmounted.
  // During the deletion, what went before is first committed, as the log's
  // own commits would have done after a while: the cut then falls between a
  // move or a removal that is on the disk and the next.
  static void Now() {
    if (mountFd < 0) return;
    reached = true;
    if (moment == Moment::AfterMoveAside || moment == Moment::DuringDeletion) ::syncfs(mountFd);
    std::uint32_t flags = kNoLogFlush;
    ::ioctl(mountFd, kGoingDown, &flags);
    ::close(std::exchange(mountFd, -1));
  }
  static sys::SysCalls Calls() {
    sys::SysCalls calls = sys::RealSysCalls();
    calls.write = [](int fd, const void *buffer, size_t size) -> ssize_t {
      if (moment == Moment::Writing && ++count == 4) Now();
      return sys::RealSysCalls().write(fd, buffer, size);
    };
    calls.renameat = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
      if (moment == Moment::BeforeResultRename && std::string(newpath) == "out.fasta") Now();
      const int result = sys::RealSysCalls().renameat(olddirfd, oldpath, newdirfd, newpath);
      if (moment == Moment::AfterResultRename) Now();
      return result;
    };
    calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
      const int result = sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
      if (moment == Moment::AfterMoveAside) Now();
      return result;
    };
    calls.unlinkat = [](int dirfd, const char *path, int flags) {
      if (moment == Moment::DuringDeletion && std::string(path).rfind(".tidewell-deleting-", 0) == 0 &&
          ++count == 3) {
        Now();
      }
      return sys::RealSysCalls().unlinkat(dirfd, path, flags);
    };
    return calls;
  }
};

Records PlateRecords() {
  Records records;
  for (const char *name : {"a.seq", "b.seq", "c.seq", "d.seq", "e.seq", "f.seq"}) {
    records.emplace_back(name, Bases(300, name[0] == 'a' ? 'A' : 'C'));
  }
  return records;
}

// The result of a run before the other wells came: one the run replaces.
const std::string kEarlier = ExpectedFasta({PlateRecords()[0]});

int Shell(const std::string &command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// In the child: what the file system holds after the cut, against the rules;
// a line for each broken one.
std::string Broken(const std::string &plate, const Records &records) {
  std::string broken;
  const std::string result = Exists(plate + "/out.fasta") ? ReadBytes(plate + "/out.fasta") : "(none)";
  const bool whole = result == ExpectedFasta(records);
  if (!whole && result != kEarlier) broken += "a result neither the earlier one nor the new one whole\n";
  for (const auto &[name, bytes] : records) {
    if (Exists(plate + "/" + name)) {
      if (ReadBytes(plate + "/" + name) != bytes) broken += name + " changed\n";
    } else if (!whole) {
      broken += name + " gone, its record not in the result\n";
    }
  }
  return broken;
}

// The child's whole life: the file system made and mounted, the plate
// written and synced, the run cut, the file system mounted again and
// checked. Exits 0 when the rules held, 1 (the broken rules in `report`)
// when not, 99 where it cannot mount.
[[noreturn]] void CutARun(const std::string &work, const char *mkfs, Moment moment) {
  const std::string image = work + "/image";
  const std::string mnt = work + "/mnt";
  const std::string report = work + "/report";
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(99);
  fs::create_directories(mnt);
  const std::string mount = "mount -o loop '" + image + "' '" + mnt + "' 2>/dev/null";
  if (Shell(std::string(mkfs) + " '" + image + "' >/dev/null 2>&1") != 0) ::_exit(97);
  if (Shell(mount) != 0) ::_exit(99);

  const std::string plate = mnt + "/plate";
  const Records records = PlateRecords();
  fs::create_directories(plate);
  for (const auto &[name, bytes] : records) std::ofstream(plate + "/" + name, std::ios::binary) << bytes;
  std::ofstream(plate + "/out.fasta", std::ios::binary) << kEarlier;
  ::sync();

  {
    Cut::moment = moment;
    Cut::mountFd = ::open(mnt.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sys::ScopedSysCalls seam(Cut::Calls());
    HookedHost host(plate, "out");
    RunInProcess(host);  // whatever the run makes of its disk's going
  }
  const bool reached = Cut::reached;
  Cut::Now();
  if (Shell("umount '" + mnt + "'") != 0 || Shell(mount) != 0) ::_exit(96);
  std::string broken = Broken(plate, records);
  if (!reached) broken += "the run never came to the moment\n";
  Shell("umount '" + mnt + "'");
  std::ofstream(report) << broken;
  ::_exit(broken.empty() ? 0 : 1);
}

TEST(PowerCut, EveryFileGoneHasItsRecordInAWholeResult) {
  if (::geteuid() != 0 || Shell("losetup -f >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no loop devices or mounts for this process";
  }
  struct FileSystem {
    const char *name;
    const char *mkfs;
    const char *size;
  };
  // XFS will not make a file system of less than 300 MiB; the image is sparse.
  const FileSystem systems[] = {
      {"ext4", "mkfs.ext4 -q -F", "32M"},
      {"xfs", "mkfs.xfs -q -f", "320M"},
  };
  for (const FileSystem &system : systems) {
    if (Shell(std::string("command -v ") + std::string(system.mkfs).substr(0, std::string(system.mkfs).find(' ')) +
              " >/dev/null") != 0) {
      std::cout << "[ SKIPPED  ] " << system.name << ": its mkfs is not installed\n";
      continue;
    }
    for (const Moment moment :
         {Moment::Writing, Moment::BeforeResultRename, Moment::AfterResultRename, Moment::AfterMoveAside,
          Moment::DuringDeletion}) {
      SCOPED_TRACE(std::string(system.name) + ", " + NameOf(moment));
      TempDir work;
      ASSERT_EQ(Shell("truncate -s " + std::string(system.size) + " '" + work / "image" + "'"), 0);
      const pid_t child = ::fork();
      if (child == 0) CutARun(work.path(), system.mkfs, moment);
      int status = 0;
      ::waitpid(child, &status, 0);
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == 99) GTEST_SKIP() << "no loop devices or mounts for this process";
      EXPECT_EQ(code, 0) << (Exists(work / "report") ? ReadBytes(work / "report") : "");
    }
  }
}

}  // namespace
}  // namespace tw
