// The build run in the test's own process, as the window runs it (output
// blocks of kFastaBlockSize), through a host that can change the disk at a
// chosen moment: right after the listing, or as the bar steps to a file,
// just before that file is read.
//
//   HookedHost host(plate.folder, "out");
//   host.ChangeAt(2, [&] { fs::remove(plate / "b.seq"); });
//   RunInProcess(host)  => {Ending::Failed, "Cannot open file \"...\". No such file or directory."}
#pragma once

#include <functional>
#include <string>

#include "support/FakeHost.h"

namespace tw::test {

class HookedHost : public FakeHost {
 public:
  HookedHost(const std::string &folder, const std::string &name, bool deleteOption = true);

  // Called with i + 1 as the bar steps to the i-th listed file.
  std::function<void(int file)> onStep;

  // Makes `change` once: at file 0, right after the listing (as the log
  // says "Building your fasta files..."); at file k, as the bar steps to
  // the k-th listed file.
  void ChangeAt(int file, std::function<void()> change);

  void ShowProgress(const ProgressRange &progress) override;
};

}  // namespace tw::test
