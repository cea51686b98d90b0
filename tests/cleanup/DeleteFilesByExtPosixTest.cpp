#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cleanup/DeleteFilesByExt.h"
#include "platform/Directory.h"
#include "platform/posix/SysCalls.h"
#include "support/Deletion.h"
#include "support/FaultInjection.h"
#include "support/Nodes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::Exists;
using test::ModeOf;
using test::FileFlag;
using test::SetFileFlag;
using test::TempDir;

bool IsLink(const std::string &path) { return fs::is_symlink(fs::symlink_status(path)); }

std::string MakeFile(const TempDir &dir, std::string_view relative, mode_t mode) {
  const std::string path = dir.Write(relative, "bytes");
  ::chmod(path.c_str(), mode);
  return path;
}

void SetMode(const std::string &path, mode_t mode) {
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod " + path);
}

std::set<std::string> NamesIn(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Changes the tree while the walk runs: the action runs once, just before the
// walk takes the entry of the given name for its deletion (moves it aside).
class BeforeDeleting {
 public:
  BeforeDeleting(std::string name, std::function<void()> action) : scope_(Calls()) {
    name_ = std::move(name);
    action_ = std::move(action);
  }
  ~BeforeDeleting() { action_ = nullptr; }

 private:
  static sys::SysCalls Calls() {
    sys::SysCalls calls = sys::RealSysCalls();
    calls.renameat2 = [](int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                         unsigned flags) {
      if (action_ && name_ == oldpath) std::exchange(action_, nullptr)();
      return sys::RealSysCalls().renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    };
    return calls;
  }

  static inline std::string name_;
  static inline std::function<void()> action_;
  sys::ScopedSysCalls scope_;
};

// Changes the tree while the walk runs: the action runs once, right after
// the walk's nth removal of a held file.
class AfterRemoval {
 public:
  AfterRemoval(int nth, std::function<void()> action) : scope_(Calls()) {
    nth_ = nth;
    action_ = std::move(action);
  }
  ~AfterRemoval() { action_ = nullptr; }

 private:
  static sys::SysCalls Calls() {
    sys::SysCalls calls = sys::RealSysCalls();
    calls.unlinkat = [](int dirfd, const char *path, int flags) {
      const int result = sys::RealSysCalls().unlinkat(dirfd, path, flags);
      if (result == 0 && std::string_view(path).starts_with(kHeldFilePrefix) && --nth_ == 0 && action_) {
        std::exchange(action_, nullptr)();
      }
      return result;
    };
    return calls;
  }

  static inline int nth_ = 0;
  static inline std::function<void()> action_;
  sys::ScopedSysCalls scope_;
};

TEST(DeleteFilesByExt, WantedExtensionDecidesWhichFilesAreLeft) {
  const std::set<std::string> all = {"A.SEQ",      "b.Seq", ".seq", "x.seq.bak", "x.fasta",
                                     "x.sequence", "seq",   "name."};
  const std::set<std::string> noSeq = {"x.seq.bak", "x.fasta", "x.sequence", "seq", "name."};
  std::set<std::string> allButDotEnd = all;
  allButDotEnd.erase("name.");

  struct Case {
    const char *wanted;
    std::set<std::string> left;
  };
  const Case cases[] = {
      {"seq", noSeq},   {".seq", noSeq},   {"SEQ", noSeq},  {"*", {}},
      {".*", {}},       {"tar.gz", all},   {"*.seq", all},  {"", allButDotEnd},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("wanted \"") + c.wanted + "\"");
    TempDir dir;
    for (const std::string &name : all) {
      MakeFile(dir, name, 0444);
      MakeFile(dir, "sub/" + name, 0444);
    }

    EXPECT_TRUE(test::DeleteIn(dir.path(), c.wanted));

    std::set<std::string> expectedTop = c.left;
    expectedTop.insert("sub");  // folders stay, even when left empty
    EXPECT_EQ(NamesIn(dir.path()), expectedTop);
    EXPECT_EQ(NamesIn(dir / "sub"), c.left);
    for (const std::string &name : c.left) {
      EXPECT_EQ(ModeOf(dir / name), 0444u) << name;  // a file that stays keeps its mode
      EXPECT_EQ(ModeOf(dir / ("sub/" + name)), 0444u) << name;
    }
  }
}

TEST(DeleteFilesByExt, VisitedFoldersLoseTheirReadOnlyMarkFilesKeepTheirModes) {
  TempDir dir;
  MakeFile(dir, "ro.seq", 0444);
  MakeFile(dir, ".hidden.seq", 0400);
  MakeFile(dir, "ro.txt", 0444);
  MakeFile(dir, "locked/inner.seq", 0444);
  MakeFile(dir, "locked/inner.txt", 0440);
  SetMode(dir / "locked", 0555);
  MakeFile(dir, "emptied/only.seq", 0644);
  // A protected file outside the tree, hard-linked inside it.
  TempDir outside;
  const std::string shared = MakeFile(outside, "shared.txt", 0444);
  ASSERT_EQ(::link(shared.c_str(), (dir / "locked/shared.txt").c_str()), 0);
  SetMode(dir.path(), 0555);

  EXPECT_TRUE(test::DeleteIn(dir.path(), ".seq"));

  EXPECT_FALSE(Exists(dir / "ro.seq"));
  EXPECT_FALSE(Exists(dir / ".hidden.seq"));
  EXPECT_FALSE(Exists(dir / "locked/inner.seq"));
  // A subfolder gets the owner's write bit back, nothing else; files, and
  // the folder the walk started in, keep their modes.
  EXPECT_EQ(ModeOf(dir / "ro.txt"), 0444u);
  EXPECT_EQ(ModeOf(dir / "locked/inner.txt"), 0440u);
  EXPECT_EQ(ModeOf(shared), 0444u);
  EXPECT_EQ(ModeOf(dir / "locked"), 0755u);
  EXPECT_EQ(ModeOf(dir.path()), 0555u);
  SetMode(dir.path(), 0755);
  EXPECT_TRUE(fs::is_directory(dir / "emptied"));
  EXPECT_TRUE(fs::is_empty(dir / "emptied"));
}

// How a matching file is kept from being deleted.
enum class Block { Immutable, Seam };

class DeleteFilesByExtStop : public ::testing::TestWithParam<Block> {};

TEST_P(DeleteFilesByExtStop, FirstFailedDeletionEndsTheWalkInEveryFolderAbove) {
  TempDir dir;
  const std::string root = dir / "root";
  MakeFile(dir, "root/0.txt", 0444);
  MakeFile(dir, "root/a/b/b1.seq", 0644);
  const std::string blocked = MakeFile(dir, "root/a/b/c.seq", 0644);
  MakeFile(dir, "root/a/b/d.seq", 0444);
  MakeFile(dir, "root/a/b/e/f.seq", 0444);
  MakeFile(dir, "root/a/z.seq", 0444);
  MakeFile(dir, "root/y.txt", 0444);
  MakeFile(dir, "root/z.seq", 0444);
  MakeFile(dir, "root/zz/x.seq", 0444);
  for (const char *folder : {"root/a", "root/a/b", "root/a/b/e", "root/zz"}) {
    SetMode(dir / folder, 0555);
  }

  std::optional<test::FailCall> failingUnlink;
  struct Unfreeze {
    std::string path;
    ~Unfreeze() {
      if (!path.empty()) SetFileFlag(path, FileFlag::Immutable, false);
    }
  } unfreeze;
  if (GetParam() == Block::Immutable) {
    if (!SetFileFlag(blocked, FileFlag::Immutable, true)) GTEST_SKIP() << "no immutable attribute here";
    unfreeze.path = blocked;
  } else {
    failingUnlink.emplace(test::SysCall::Unlink, EBUSY, /*nth=*/2);  // b1.seq goes, c.seq fails
  }

  EXPECT_FALSE(test::DeleteIn(root, ".seq"));

  // Before the failure: visited and done.
  EXPECT_EQ(ModeOf(root + "/0.txt"), 0444u);
  EXPECT_EQ(ModeOf(root + "/a"), 0755u);
  EXPECT_EQ(ModeOf(root + "/a/b"), 0755u);
  EXPECT_FALSE(Exists(root + "/a/b/b1.seq"));
  EXPECT_TRUE(Exists(blocked));
  // After it, in its folder and in each folder above: untouched.
  EXPECT_EQ(ModeOf(root + "/a/b/d.seq"), 0444u);
  EXPECT_EQ(ModeOf(root + "/a/b/e"), 0555u);
  EXPECT_TRUE(Exists(root + "/a/b/e/f.seq"));
  EXPECT_EQ(ModeOf(root + "/a/z.seq"), 0444u);
  EXPECT_EQ(ModeOf(root + "/y.txt"), 0444u);
  EXPECT_EQ(ModeOf(root + "/z.seq"), 0444u);
  EXPECT_EQ(ModeOf(root + "/zz"), 0555u);
  EXPECT_TRUE(Exists(root + "/zz/x.seq"));
}

INSTANTIATE_TEST_SUITE_P(Blocks, DeleteFilesByExtStop,
                         ::testing::Values(Block::Immutable, Block::Seam),
                         [](const auto &info) {
                           return info.param == Block::Immutable ? "ImmutableFile"
                                                                 : "FailingUnlink";
                         });

TEST(DeleteFilesByExt, SubfolderThatCannotBeOpenedCountsAsDoneAndTheWalkGoesOn) {
  TempDir dir;
  MakeFile(dir, "a.seq", 0644);
  MakeFile(dir, "sub/x.seq", 0644);
  MakeFile(dir, "z.seq", 0644);
  // Opens: the folder, the walk's own descriptor of it, its listing, a.seq
  // held for its deletion, then "sub".
  test::FailCall failingOpen(test::SysCall::Open, EACCES, /*nth=*/5);

  EXPECT_TRUE(test::DeleteIn(dir.path(), ".seq"));

  EXPECT_EQ(failingOpen.calls(), 6);
  EXPECT_FALSE(Exists(dir / "a.seq"));
  EXPECT_TRUE(Exists(dir / "sub/x.seq"));
  EXPECT_FALSE(Exists(dir / "z.seq"));
}

TEST(DeleteFilesByExt, AStartingFolderThatCannotBeListedGivesTrueChangesNothingAndIsNamed) {
  TempDir dir;
  const std::string keeper = MakeFile(dir, "a.seq", 0444);
  DeletionReport report;
  {
    test::FailCall failingListing(test::SysCall::Getdents, EIO);
    EXPECT_TRUE(test::DeleteIn(dir.path(), ".seq", {}, &report));
  }
  EXPECT_EQ(ModeOf(keeper), 0444u);
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"a.seq"});
  ASSERT_EQ(report.unreadFolders.size(), 1u);
  EXPECT_EQ(report.unreadFolders[0].path, "");
  EXPECT_TRUE(report.KeptAnything());
}

TEST(DeleteFilesByExt, LinksAreNeverFollowedAndMatchingOnesGoAsLinks) {
  TempDir dir;
  const std::string canary = MakeFile(dir, "outside/canary.seq", 0444);
  const std::string inner = MakeFile(dir, "outside/dir/inner.seq", 0444);
  SetMode(dir / "outside/dir", 0555);
  const std::string root = dir.MakeDir("root");
  dir.MakeDir("root/sub");
  const struct {
    std::string target;
    std::string link;
  } links[] = {
      {canary, "root/to-file.seq"},   {canary, "root/to-file.txt"},
      {dir / "outside/dir", "root/to-dir"}, {dir / "outside/dir", "root/to-dir.seq"},
      {"/nowhere/at/all", "root/dangling.seq"},
      {root, "root/loop"},             {"..", "root/sub/up"},
  };
  for (const auto &l : links) ASSERT_EQ(::symlink(l.target.c_str(), (dir / l.link).c_str()), 0);

  EXPECT_TRUE(test::DeleteIn(root, ".seq"));

  EXPECT_FALSE(Exists(root + "/to-file.seq"));
  EXPECT_FALSE(Exists(root + "/to-dir.seq"));
  EXPECT_FALSE(Exists(root + "/dangling.seq"));
  for (const char *kept : {"/to-file.txt", "/to-dir", "/loop", "/sub/up"}) {
    EXPECT_TRUE(IsLink(root + kept)) << kept;
  }
  EXPECT_EQ(test::ReadBytes(canary), "bytes");
  EXPECT_EQ(ModeOf(canary), 0444u);
  EXPECT_EQ(ModeOf(inner), 0444u);
  EXPECT_EQ(ModeOf(dir / "outside/dir"), 0555u);
}

TEST(DeleteFilesByExt, FolderSwappedForALinkDuringTheWalkIsNotFollowed) {
  TempDir dir;
  const std::string victim = MakeFile(dir, "outside/victim.seq", 0444);
  const std::string root = dir / "root";
  MakeFile(dir, "root/a.seq", 0644);
  MakeFile(dir, "root/sub/x.seq", 0644);
  SetMode(dir / "outside", 0555);
  BeforeDeleting swap("a.seq", [&] {
    fs::rename(root + "/sub", dir / "sub-moved");
    fs::create_directory_symlink(dir / "outside", root + "/sub");
  });

  EXPECT_TRUE(test::DeleteIn(root, ".seq"));

  EXPECT_TRUE(IsLink(root + "/sub"));
  EXPECT_TRUE(Exists(victim));
  EXPECT_EQ(ModeOf(victim), 0444u);
  EXPECT_EQ(ModeOf(dir / "outside"), 0555u);
  EXPECT_TRUE(Exists(dir / "sub-moved/x.seq"));
}

// A chain of folders, each holding keep.txt, the next folder and z.seq (in
// that order); the deepest holds bottom.seq and keep.txt. Built and read
// relative to descriptors: the chain's paths may exceed what the system
// accepts as one path.
constexpr const char *kChainFolder = "nested-folder";

int OpenFolderAt(int at, const char *name) {
  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot open ") + name);
  return fd;
}

void TouchAt(int at, const char *name) {
  const int fd = ::openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(std::string("cannot create ") + name);
  ::close(fd);
}

bool ExistsAt(int at, const char *name) {
  struct stat st;
  return ::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void BuildChain(const std::string &top, int depth) {
  int fd = OpenFolderAt(AT_FDCWD, top.c_str());
  for (int level = 0; level < depth; ++level) {
    TouchAt(fd, "keep.txt");
    TouchAt(fd, "z.seq");
    if (::mkdirat(fd, kChainFolder, 0755) != 0) throw std::runtime_error("mkdirat");
    const int next = OpenFolderAt(fd, kChainFolder);
    ::close(fd);
    fd = next;
  }
  TouchAt(fd, "keep.txt");
  TouchAt(fd, "bottom.seq");
  ::close(fd);
}

// Removes a chain of any depth with two descriptors: each level's subfolder
// is lifted next to the top before the level itself goes.
void RemoveChain(const std::string &parent, const std::string &top) {
  const int parentFd = OpenFolderAt(AT_FDCWD, parent.c_str());
  for (;;) {
    const int fd = ::openat(parentFd, top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) break;
    for (const char *file : {"keep.txt", "z.seq", "bottom.seq"}) ::unlinkat(fd, file, 0);
    const bool lifted = ::renameat(fd, kChainFolder, parentFd, "lifted") == 0;
    ::close(fd);
    ::unlinkat(parentFd, top.c_str(), AT_REMOVEDIR);
    if (!lifted || ::renameat(parentFd, "lifted", parentFd, top.c_str()) != 0) break;
  }
  ::close(parentFd);
}

class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(DeleteFilesByExt, TreeFifteenHundredFoldersDeepUnderALowDescriptorLimit) {
  constexpr int kDepth = 1500;
  TempDir dir;
  const std::string root = dir.MakeDir("root");
  BuildChain(root, kDepth);
  struct Cleanup {
    std::string parent;
    ~Cleanup() { RemoveChain(parent, "root"); }
  } cleanup{dir.path()};

  {
    DescriptorLimit limit(128);
    EXPECT_TRUE(test::DeleteIn(root, ".seq"));
  }

  // Every level was walked to its end: its z.seq, after the subfolder, went.
  int fd = OpenFolderAt(AT_FDCWD, root.c_str());
  int walked = 0;
  for (int level = 0; level < kDepth; ++level) {
    if (ExistsAt(fd, "keep.txt") && !ExistsAt(fd, "z.seq")) ++walked;
    const int next = OpenFolderAt(fd, kChainFolder);
    ::close(fd);
    fd = next;
  }
  EXPECT_EQ(walked, kDepth);
  EXPECT_TRUE(ExistsAt(fd, "keep.txt"));
  EXPECT_FALSE(ExistsAt(fd, "bottom.seq"));
  ::close(fd);
}

// A subfolder moved out of the tree, renamed within it or replaced between
// two deletions: nothing more is deleted in it, wherever it is now, nor in
// a folder put at its name; it is named, and the walk goes on beside it.
// Removals in order: a.seq, sub/b1.seq, sub/b2.seq, sub/deep/c1.seq,
// sub/deep/c2.seq, z.seq.
TEST(DeleteFilesByExt, ASubfolderThatLeavesTheTreeDuringTheWalkKeepsWhatIsLeftInIt) {
  struct Case {
    const char *what;
    int after;  // removals
    void (*change)(const TempDir &);
    std::set<std::string> left;  // .seq files, from the test's folder
    const char *named;
    std::size_t notReached;
    std::size_t deleted;
  };
  const Case cases[] = {
      {"sub moved out after b1.seq", 2, [](const TempDir &d) { fs::rename(d / "root/sub", d / "away"); },
       {"away/b2.seq", "away/deep/c1.seq", "away/deep/c2.seq"}, "sub", 1, 3},
      {"sub moved out while its subfolder is walked", 4,
       [](const TempDir &d) { fs::rename(d / "root/sub", d / "away"); }, {"away/deep/c2.seq"}, "sub", 1, 5},
      {"sub/deep renamed within the tree", 4,
       [](const TempDir &d) { fs::rename(d / "root/sub/deep", d / "root/sub/deep2"); },
       {"root/sub/deep2/c2.seq"}, "sub/deep", 1, 5},
      {"sub replaced by another folder", 4,
       [](const TempDir &d) {
         fs::rename(d / "root/sub", d / "away");
         d.Write("root/sub/x.seq", "another folder's");
       },
       {"away/deep/c2.seq", "root/sub/x.seq"}, "sub", 1, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char *name : {"root/a.seq", "root/sub/b1.seq", "root/sub/b2.seq", "root/sub/deep/c1.seq",
                             "root/sub/deep/c2.seq", "root/z.seq"}) {
      dir.Write(name, "bytes");
    }
    DeletionReport report;
    {
      AfterRemoval change(c.after, [&] { c.change(dir); });
      EXPECT_TRUE(test::DeleteIn(dir / "root", ".seq", {}, &report));
    }
    std::set<std::string> left;
    for (const auto &entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.path().extension() == ".seq") left.insert(fs::relative(entry.path(), dir.path()));
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(report.leftTheTree, std::vector<std::string>{c.named});
    EXPECT_EQ(report.notReached, c.notReached);
    EXPECT_EQ(report.deleted, c.deleted);
    EXPECT_TRUE(report.KeptAnything());
  }
}

// The private name a file is held under is the prefix and the generator's
// six letters, nothing after: only such a file is one an earlier clean-up
// left (named, never deleted); a .seq file that begins like one is a well.
TEST(DeleteFilesByExt, OnlyAnExactPrivateNameIsAnEarlierCleanUpsLeftover) {
  TempDir dir;
  for (const char *name : {".tidewell-deleting-A1B2C3", ".tidewell-deleting-A1B2C3.seq", ".tidewell-deleting-a1b2c3",
                           "sub/.tidewell-deleting-Z9Y8X7", "sub/.tidewell-deleting-Z9Y8X7.SEQ"}) {
    dir.Write(name, "bytes");
  }
  DeletionReport report;
  EXPECT_TRUE(test::DeleteIn(dir.path(), ".seq", {}, &report));
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{".tidewell-deleting-A1B2C3", ".tidewell-deleting-a1b2c3", "sub"}));
  EXPECT_EQ(NamesIn(dir / "sub"), std::set<std::string>{".tidewell-deleting-Z9Y8X7"});
  EXPECT_EQ(report.leftInHold, (std::vector<std::string>{".tidewell-deleting-A1B2C3", "sub/.tidewell-deleting-Z9Y8X7"}));
  EXPECT_EQ(report.deleted, 2u);
}

// Deeper than the walk keeps descriptors open for: a folder replaced while
// its descriptor was closed is not entered again when the walk comes back
// to it, and one moved out of the tree while the walk is far below it is
// seen before the next removal (its descriptor opened again for the look).
// Nothing more is deleted in the chain that left.
TEST(DeleteFilesByExt, FolderReplacedWhileItsDescriptorWasClosedIsNotReentered) {
  for (const int level : {1, 100}) {
    SCOPED_TRACE(testing::Message() << "level " << level << " replaced");
    TempDir dir;
    const std::string root = dir.MakeDir("root");
    BuildChain(root, 200);
    std::string moved = root;
    for (int k = 0; k < level; ++k) moved += std::string("/") + kChainFolder;
    BeforeDeleting replace("bottom.seq", [&] {
      fs::rename(moved, dir / "moved");
      dir.Write(moved.substr(dir.path().size() + 1) + "/z.seq", "impostor");
    });
    DeletionReport report;

    EXPECT_TRUE(test::DeleteIn(root, ".seq", {}, &report));

    // The chain that left keeps every file: bottom.seq, held when the
    // folder left, is back under its name.
    int fd = OpenFolderAt(AT_FDCWD, (dir / "moved").c_str());
    int kept = 0;
    for (int k = level; k < 200; ++k) {
      kept += ExistsAt(fd, "z.seq") ? 1 : 0;
      const int next = OpenFolderAt(fd, kChainFolder);
      ::close(fd);
      fd = next;
    }
    EXPECT_EQ(kept, 200 - level);
    EXPECT_TRUE(ExistsAt(fd, "bottom.seq"));
    ::close(fd);
    EXPECT_EQ(test::ReadBytes(moved + "/z.seq"), "impostor");  // never walked
    EXPECT_FALSE(Exists(root + "/z.seq"));      // the walk went on above it
    EXPECT_TRUE(Exists(root + "/keep.txt"));
    EXPECT_EQ(report.leftTheTree.size(), 1u);
    RemoveChain(dir.path(), "moved");
    RemoveChain(dir.path(), "root");
  }
}

TEST(DeleteFilesByExt, FolderOfOneHundredThousandEntries) {
  constexpr int kEntries = 100000;
  TempDir dir;
  const std::string wide = dir.MakeDir("wide");
  MakeFile(dir, "wide/m/x.seq", 0644);
  MakeFile(dir, "wide/m/keep.dat", 0644);
  const int fd = OpenFolderAt(AT_FDCWD, wide.c_str());
  for (int i = 1; i < kEntries; ++i) {  // with "m", kEntries in all
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.%s", i, i % 2 == 0 ? "seq" : "dat");
    TouchAt(fd, name);
  }
  ::close(fd);

  EXPECT_TRUE(test::DeleteIn(wide, "seq"));

  int left = 0;
  for (const auto &entry : fs::directory_iterator(wide)) {
    EXPECT_NE(entry.path().extension(), ".seq") << entry.path();
    ++left;
  }
  EXPECT_EQ(left, kEntries / 2 + 1);
  EXPECT_FALSE(Exists(wide + "/m/x.seq"));
  EXPECT_TRUE(Exists(wide + "/m/keep.dat"));
}

}  // namespace
}  // namespace tw
