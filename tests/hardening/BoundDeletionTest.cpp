// The deletion takes only the file it checked, and checks it by its bytes:
// a file rewritten with its size and time kept, or on a file system whose
// times cannot tell, stays; a file saved anew by rename while the old one
// is held for its deletion stays, with its new bytes; the held file gets
// its name back, or a visible one when its name was taken. Each change is
// real, made at a chosen moment of the window's run: after a.seq was read,
// right after a.seq was moved aside for its deletion, or just before the
// held file is removed.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hardening/Fasta.h"
#include "hardening/Tree.h"
#include "platform/posix/SysCalls.h"
#include "support/HookedHost.h"
#include "support/Nodes.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using namespace test;

// The moments of the deletion a test can act at, and the file systems it
// can stand in for, through the seam.
struct DeletionSeam {
  static inline std::function<void()> afterMove;     // a.seq has just been moved aside
  static inline std::function<void()> beforeRemove;  // the held file is about to go
  static inline bool noTimes = false;     // a file system that keeps no times
  static inline bool noNoReplace = false;  // one that cannot rename without replacing

  DeletionSeam() : scope_(Calls()) {}
  ~DeletionSeam() {
    afterMove = nullptr;
    beforeRemove = nullptr;
    noTimes = noNoReplace = false;
  }

 private:
  static void Untimed(struct stat *st) {
    if (noTimes) st->st_mtim = st->st_ctim = {};
  }
  static sys::SysCalls Calls() {
    sys::SysCalls calls = sys::RealSysCalls();
    calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                         unsigned flags) {
      if (noNoReplace) {
        errno = EINVAL;
        return -1;
      }
      const int result = sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
      if (result == 0 && afterMove && std::string(oldpath) == "a.seq") std::exchange(afterMove, nullptr)();
      return result;
    };
    calls.unlinkat = [](int dirfd, const char *path, int flags) {
      if (beforeRemove && std::string(path).rfind(".tidewell-deleting-", 0) == 0) {
        std::exchange(beforeRemove, nullptr)();
      }
      return sys::RealSysCalls().unlinkat(dirfd, path, flags);
    };
    calls.fstat = [](int fd, struct stat *st) {
      const int result = sys::RealSysCalls().fstat(fd, st);
      Untimed(st);
      return result;
    };
    calls.fstatat = [](int dirfd, const char *path, struct stat *st, int flags) {
      const int result = sys::RealSysCalls().fstatat(dirfd, path, st, flags);
      Untimed(st);
      return result;
    };
    return calls;
  }
  sys::ScopedSysCalls scope_;
};

// Rewrites a file in place with bytes of the same length and sets its
// modification time back, as cp -p, rsync -t --inplace or touch -r leave it.
void RewriteKeepingTime(const std::string &path, const std::string &bytes) {
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  std::ofstream(path, std::ios::in | std::ios::out | std::ios::binary) << bytes;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Saves a file anew as editors and sync tools do: written beside it, then
// renamed over its name.
void SaveByRename(const Plate &plate, const std::string &name, const std::string &bytes) {
  plate.Write(".saving", bytes);
  fs::rename(plate / ".saving", plate / name);
}

TEST(BoundDeletion, AFileChangedOrReplacedAroundItsCheckStaysWithItsNewBytes) {
  const std::string kRead = "ACGT\n";
  const std::string kNew = "TGCA\n";  // the same size
  const std::string kChangedLine = "Kept 1 .seq file: 1 changed since it was read.";
  const std::string kArrivedLine = "Kept 1 .seq file: 1 arrived during the run.";
  struct Case {
    const char *what;
    std::function<void(const Plate &, HookedHost &)> arrange;
    std::string aSeq;         // what a.seq holds afterwards ("" when gone); b.seq goes
    std::string keptAsBytes;  // what a.seq.kept-* holds ("" when there is none)
    std::vector<std::string> keptLines;
  };
  const Case cases[] = {
      {"rewritten with the same size, its time set back",
       [&](const Plate &p, HookedHost &host) {
         host.ChangeAt(2, [&p, &kNew] { RewriteKeepingTime(p / "a.seq", kNew); });
       },
       kNew, "", {kChangedLine}},
      {"rewritten with the same size where the file system keeps no times",
       [&](const Plate &p, HookedHost &host) {
         DeletionSeam::noTimes = true;
         host.ChangeAt(2, [&p, &kNew] {
           std::ofstream(p / "a.seq", std::ios::in | std::ios::out | std::ios::binary) << kNew;
         });
       },
       kNew, "", {kChangedLine}},
      {"saved anew by rename right after it was moved aside",
       [&](const Plate &p, HookedHost &) { DeletionSeam::afterMove = [&p, &kNew] { SaveByRename(p, "a.seq", kNew); }; },
       kNew, "", {kArrivedLine}},
      {"saved anew by rename just before the deletion",
       [&](const Plate &p, HookedHost &) {
         DeletionSeam::beforeRemove = [&p, &kNew] { SaveByRename(p, "a.seq", kNew); };
       },
       kNew, "", {kArrivedLine}},
      {"changed, and its name taken while it was held",
       [&](const Plate &p, HookedHost &host) {
         host.ChangeAt(2, [&p, &kNew] { RewriteKeepingTime(p / "a.seq", kNew); });
         DeletionSeam::afterMove = [&p] { SaveByRename(p, "a.seq", "newest\n"); };
       },
       "newest\n", kNew,
       {"Kept 2 .seq files: 1 changed since it was read, 1 arrived during the run.",
        "The changed file \"{}/a.seq\" was kept as \"a.seq.kept-*\": a new file took its name meanwhile."}},
      {"unchanged, where the file system cannot rename without replacing",
       [&](const Plate &, HookedHost &) { DeletionSeam::noNoReplace = true; }, "", "", {}},
      {"rewritten with its time set back, there too",
       [&](const Plate &p, HookedHost &host) {
         DeletionSeam::noNoReplace = true;
         host.ChangeAt(2, [&p, &kNew] { RewriteKeepingTime(p / "a.seq", kNew); });
       },
       kNew, "", {kChangedLine}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    plate.Write("a.seq", kRead);
    plate.Write("b.seq", "GG\n");
    HookedHost host(plate.folder, "out");
    DeletionSeam seam;
    c.arrange(plate, host);
    ASSERT_EQ(RunInProcess(host).ending, Ending::Done);

    EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta({{"a.seq", kRead}, {"b.seq", "GG\n"}}));
    EXPECT_FALSE(Exists(plate / "b.seq"));
    if (c.aSeq.empty()) {
      EXPECT_FALSE(Exists(plate / "a.seq"));
    } else {
      EXPECT_EQ(ReadBytes(plate / "a.seq"), c.aSeq);
    }
    std::vector<std::string> keptAs;
    for (const auto &entry : fs::directory_iterator(plate.folder)) {
      const std::string name = entry.path().filename();
      if (name.rfind("a.seq.kept-", 0) == 0) keptAs.push_back(name);
      EXPECT_NE(name.rfind(".tidewell-deleting-", 0), 0u) << "a held file left behind: " << name;
    }
    ASSERT_EQ(keptAs.size(), c.keptAsBytes.empty() ? 0u : 1u);
    if (!keptAs.empty()) {
      EXPECT_EQ(ReadBytes(plate / keptAs[0]), c.keptAsBytes);
    }

    std::vector<std::string> expectedLog = {"Building your fasta files...", "Waiting for delete seq files......"};
    for (std::string line : c.keptLines) {
      if (const auto at = line.find("{}"); at != std::string::npos) line.replace(at, 2, plate.folder);
      if (const auto at = line.find("kept-*"); at != std::string::npos && !keptAs.empty()) {
        line.replace(at - 6, 12, keptAs[0]);
      }
      expectedLog.push_back(line);
    }
    // The a.seq that was read goes with b.seq unless it changed since.
    const bool readOneKept = !c.keptLines.empty() && c.keptLines[0].find("changed") != std::string::npos;
    expectedLog.push_back(readOneKept ? "Deleted 1 .seq file." : "Deleted 2 .seq files.");
    EXPECT_EQ(host.log, expectedLog);
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

// A file an earlier clean-up held when the power went (moved aside, not yet
// removed) is neither gathered nor deleted by the next run, and is named.
TEST(BoundDeletion, AFileLeftInAnEarlierHoldStaysAndIsNamed) {
  Plate plate;
  plate.Write("a.seq", "ACGT\n");
  plate.Write(".tidewell-deleting-Q3X9Z4", "GG\n");
  HookedHost host(plate.folder, "out");
  ASSERT_EQ(RunInProcess(host).ending, Ending::Done);
  EXPECT_EQ(host.log.end()[-2], "Kept \"" + plate.folder +
                                    "/.tidewell-deleting-Q3X9Z4\": an earlier clean-up was cut short in deleting it; "
                                    "its name is lost.");
  EXPECT_EQ(ReadBytes(plate / ".tidewell-deleting-Q3X9Z4"), "GG\n");
  EXPECT_FALSE(Exists(plate / "a.seq"));
}

}  // namespace
}  // namespace tw
