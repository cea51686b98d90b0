// Too many open files. Real for tidewell-cli under a descriptor limit on its
// own process (ulimit -n). Such a limit reaches the listing first: listing
// a folder takes two descriptors while the output holds one, and reading a
// sequence file takes one after the listing has let go of its own, so under
// a real limit a run either lists nothing or reads everything. The failure
// of the one open of a sequence file, or of the output, is therefore placed
// through the platform seam.
#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildCli.h"
#include "hardening/Fasta.h"
#include "support/HookedHost.h"
#include "hardening/Tree.h"
#include "support/Placeholders.h"
#include "support/FaultInjection.h"

namespace tw {
namespace {

using namespace test;

Records ThreeFiles() {
  return {{"a.seq", Bases(200)}, {"b.seq", Bases(100, 'C')}, {"c.seq", Bases(50, 'G')}};
}

TEST(OpenFiles, DescriptorLimitOfTheProcess) {
  const Records records = ThreeFiles();
  // Standard input, output and error take three; the folder, its listing,
  // the work file and a sequence file the rest.
  for (const rlim_t limit : {4, 5, 6, 7, 8, 64}) {
    SCOPED_TRACE(testing::Message() << "ulimit -n " << limit);
    Plate plate;
    Fill(plate, records);
    plate.Write("sub/d.seq", "deeper");
    plate.Write("out.fasta", ExpectedFasta({records[0]}));  // before b.seq and c.seq came
    const Tree before = Snapshot(plate.folder);

    const ChildResult result = RunCli({"--delete", plate.folder, "out"}, ChildLimits::OpenFiles(limit));
    EXPECT_EQ(result.signal, 0);
    EXPECT_TRUE(plate.OutsideIsUntouched());
    if (result.status == 2) {
      // Said as such, never taken for a folder without .seq files; the
      // earlier result and every .seq file stay.
      EXPECT_NE(result.err.find("Too many open files."), std::string::npos) << result.err;
      EXPECT_EQ(Snapshot(plate.folder), before);
    } else if (result.status == 3) {
      // Room for the run, none for the subfolder: its file stays, said so.
      EXPECT_EQ(result.err, "Kept the .seq files of 1 folder that could not be read: \"" +
                                plate.folder + "/sub\": Too many open files.\n");
      EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta(records));
      EXPECT_FALSE(Exists(plate / "a.seq"));
      EXPECT_TRUE(Exists(plate / "sub/d.seq"));
    } else {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(ReadBytes(plate / "out.fasta"), ExpectedFasta(records));
      EXPECT_FALSE(Exists(plate / "a.seq"));
      EXPECT_FALSE(Exists(plate / "sub/d.seq"));
    }
    if (limit == 4) {
      EXPECT_EQ(result.status, 2) << "no descriptor is left for the run";
    }
    if (limit == 64) {
      EXPECT_EQ(result.status, 0);
    }
  }
}

TEST(OpenFiles, EachOpenOfARunThroughTheSeam) {
  // The opens of a three-file run, in order: the folder, the look for
  // leftover work files, the work file, the listing, then a.seq, b.seq,
  // c.seq. The window's run takes a folder it cannot list for one without
  // .seq files.
  struct Case {
    int nth;
    Ending ending;
    std::string shown;  // {} stands for the folder's path, <text> for the system's
    bool outputStays;
  };
  const Case cases[] = {
      {1, Ending::Failed, "Too many open files.", false},
      {2, Ending::Done, "Done!!!", true},  // leftovers are looked for another time
      {3, Ending::Failed, "Too many open files.", false},
      {4, Ending::Stopped, "No .seq files in this folder!", false},
      {5, Ending::Failed, "Cannot open file \"{}/a.seq\". <text>.", false},
      {7, Ending::Failed, "Cannot open file \"{}/c.seq\". <text>.", false},
  };
  const std::pair<int, std::string> errors[] = {
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files in system"},
  };
  for (const auto &[errnum, text] : errors) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "open " << c.nth << " fails with errno " << errnum);
      Plate plate;
      Fill(plate, ThreeFiles());
      const Tree before = Snapshot(plate.folder);
      HookedHost host(plate.folder, "out");
      Outcome outcome;
      {
        FailCall fail(SysCall::Open, errnum, c.nth);
        outcome = RunInProcess(host);
      }
      const std::string shown = Filled(c.shown, {{"{}", plate.folder}, {"<text>", text}});
      EXPECT_EQ(outcome.ending, c.ending);
      EXPECT_EQ(outcome.shown, shown);
      Tree after = Snapshot(plate.folder);
      EXPECT_EQ(after.erase("out.fasta"), c.outputStays ? 1u : 0u);
      if (c.ending != Ending::Done) {
        EXPECT_EQ(after, before) << "every .seq kept, no partial output";
      }
      EXPECT_TRUE(plate.OutsideIsUntouched());
    }
  }
}

}  // namespace
}  // namespace tw
