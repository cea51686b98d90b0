// The folder changing between the listing and the reading of its files:
// a sequence file removed or replaced by another kind of entry, the folder
// itself removed or moved away while the run goes on. The changes are real,
// made on the disk at a chosen moment by the test's host (the window's run,
// 128-byte blocks, the delete option on); only the moment is the test's.
//
// A failing run shows the one message, writes no "Done!!!", deletes nothing
// and leaves no part of its output; what the change left stays as it was.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hardening/Fasta.h"
#include "support/HookedHost.h"
#include "support/Nodes.h"
#include "support/Placeholders.h"
#include "hardening/Tree.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using namespace test;

// Ends the test binary if a run blocks, so that a hang fails instead of
// waiting for ever.
class HangGuard {
 public:
  HangGuard() { ::alarm(120); }
  ~HangGuard() { ::alarm(0); }
};

Records Plate3() { return {{"a.seq", Bases(300)}, {"b.seq", Bases(200, 'C')}, {"c.seq", "TT\n"}}; }

void Replace(const std::string &path, const std::function<void()> &make) {
  fs::remove(path);
  make();
}

TEST(ListingRace, SequenceFileChangedAfterTheListing) {
  HangGuard guard;
  struct Case {
    const char *what;
    int atFile;  // 0: right after the listing; k: as the bar steps to file k
    std::function<void(const Plate &)> change;
    std::string shown;  // {} stands for the folder
  };
  const Case cases[] = {
      {"b.seq removed", 0, [](const Plate &p) { fs::remove(p / "b.seq"); },
       "Cannot open file \"{}/b.seq\". No such file or directory."},
      {"b.seq removed after a.seq's record", 2, [](const Plate &p) { fs::remove(p / "b.seq"); },
       "Cannot open file \"{}/b.seq\". No such file or directory."},
      {"b.seq replaced by a folder", 0,
       [](const Plate &p) { Replace(p / "b.seq", [&] { fs::create_directory(p / "b.seq"); }); },
       "Cannot open file \"{}/b.seq\". Is a directory."},
      {"b.seq replaced by a FIFO", 2,
       [](const Plate &p) { Replace(p / "b.seq", [&] { MakeFifo(p / "b.seq"); }); },
       "Cannot open file \"{}/b.seq\". Not a regular file."},
      {"b.seq replaced by a socket", 0,
       [](const Plate &p) { Replace(p / "b.seq", [&] { MakeSocket(p / "b.seq"); }); },
       "Cannot open file \"{}/b.seq\". No such device or address."},
      {"b.seq replaced by a link to /dev/zero", 2,
       [](const Plate &p) { Replace(p / "b.seq", [&] { MakeLink("/dev/zero", p / "b.seq"); }); },
       "Cannot open file \"{}/b.seq\". Not a regular file."},
      {"b.seq replaced by a dangling link", 0,
       [](const Plate &p) { Replace(p / "b.seq", [&] { MakeLink("gone.seq", p / "b.seq"); }); },
       "Cannot open file \"{}/b.seq\". No such file or directory."},
      {"c.seq replaced by a link to a folder outside", 3,
       [](const Plate &p) { Replace(p / "c.seq", [&] { MakeLink(p.root / "next", p / "c.seq"); }); },
       "Cannot open file \"{}/c.seq\". Is a directory."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    Fill(plate, Plate3());
    Tree changed;
    HookedHost host(plate.folder, "out");
    const auto change = [&] {
      c.change(plate);
      changed = Snapshot(plate.folder);
      // The output, and the work file it is written into, must not outlive
      // the failure.
      changed.erase("out.fasta");
      TakeWorkFiles(changed);
    };
    host.ChangeAt(c.atFile, change);

    const Outcome outcome = RunInProcess(host);
    EXPECT_EQ(outcome.ending, Ending::Failed);
    EXPECT_EQ(outcome.shown, Filled(c.shown, {{"{}", plate.folder}}));
    EXPECT_TRUE(host.messages.empty()) << "no Done!!!";
    EXPECT_EQ(Snapshot(plate.folder), changed) << "no output, no deletion";
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(ListingRace, SequenceFileSwappedForALinkToAFileOutside) {
  // Not a failure: a link is read like the file it names. The deletion then
  // removes the link, never the file outside.
  Plate plate;
  Fill(plate, Plate3());
  HookedHost host(plate.folder, "out");
  host.ChangeAt(2, [&] {
    Replace(plate / "b.seq", [&] { MakeLink(plate.root / "canary.seq", plate / "b.seq"); });
  });
  const Outcome outcome = RunInProcess(host);
  EXPECT_EQ(outcome.ending, Ending::Done);
  EXPECT_EQ(outcome.shown, "Done!!!");
  Records records = Plate3();
  records[1].second = ReadBytes(plate.root / "canary.seq");
  EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta(records));
  EXPECT_EQ(Snapshot(plate.folder), (Tree{{"out.fasta", FileEntry(ExpectedFasta(records))}}));
  EXPECT_TRUE(plate.OutsideIsUntouched());
}

TEST(ListingRace, FolderRemovedWhileTheRunGoesOn) {
  struct Case {
    const char *what;
    int atFile;
    std::string shown;
  };
  const Case cases[] = {
      {"right after the listing", 0, "Cannot open file \"{}/a.seq\". No such file or directory."},
      {"after the first record", 2, "Cannot open file \"{}/b.seq\". No such file or directory."},
      {"before the last file", 3, "Cannot open file \"{}/c.seq\". No such file or directory."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    Fill(plate, Plate3());
    HookedHost host(plate.folder, "out");
    const auto remove = [&] { fs::remove_all(plate.folder); };
    host.ChangeAt(c.atFile, remove);
    const Outcome outcome = RunInProcess(host);
    EXPECT_EQ(outcome.ending, Ending::Failed);
    EXPECT_EQ(outcome.shown, Filled(c.shown, {{"{}", plate.folder}}));
    EXPECT_FALSE(Exists(plate.folder)) << "nothing is made again where the folder was";
    EXPECT_TRUE(plate.OutsideIsUntouched());
  }
}

TEST(ListingRace, TheRunStaysInTheFolderItOpened) {
  // The folder moved away, or the link it was chosen through repointed to
  // another plate: the run goes on in the folder it opened. Its result
  // holds that folder's records only, lands there, and the deletion takes
  // that folder's files, never the other plate's.
  Records records = Plate3();
  struct Case {
    const char *what;
    std::function<void(const Plate &, const std::string &link)> change;
    std::string where;  // the folder the run opened, after the change
  };
  TempDir links;
  const Case cases[] = {
      {"the folder moved away",
       [](const Plate &p, const std::string &) { fs::rename(p.folder, p.root / "moved"); }, "moved"},
      {"the link repointed to the plate next door",
       [](const Plate &p, const std::string &link) {
         fs::remove(link);
         MakeLink(p.root / "next", link);
       },
       "plate"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plate plate;
    Fill(plate, records);
    const std::string link = links / "latest";
    fs::remove(link);
    MakeLink(plate.folder, link);
    HookedHost host(link, "out");
    host.ChangeAt(2, [&] { c.change(plate, link); });
    const Outcome outcome = RunInProcess(host);
    EXPECT_EQ(outcome.ending, Ending::Done);
    EXPECT_EQ(Snapshot(plate.root / c.where), (Tree{{"out.fasta", FileEntry(ExpectedFasta(records))}}));
    EXPECT_TRUE(plate.OutsideIsUntouched() || std::string(c.where) == "moved");
    EXPECT_EQ(Snapshot(plate.root / "next").size(), 1u) << "the other plate keeps door.seq";
  }
}

}  // namespace
}  // namespace tw
