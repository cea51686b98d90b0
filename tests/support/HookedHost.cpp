/*
 * Builds a test host that runs a given change at a chosen moment of the build: either when the run
 * logs its start line, or when the progress bar advances onto a given file. Each ChangeAt call
 * replaces the earlier hook of its kind.
 */
#include "support/HookedHost.h"

namespace tw::test {

HookedHost::HookedHost(const std::string &folder_, const std::string &name, bool deleteOption_) {
  folder = folder_;
  resultName = name;
  deleteOption = deleteOption_;
}

void HookedHost::ChangeAt(int file, std::function<void()> change) {
  if (file == 0) {
    onEvent = [change](const std::string &event) {
      if (event == "log:Building your fasta files...") change();
    };
  } else {
    onStep = [file, change](int reached) {
      if (reached == file) change();
    };
  }
}

void HookedHost::ShowProgress(const ProgressRange &progress) {
  const int before = position;
  FakeHost::ShowProgress(progress);
  // Fires only on a step of exactly one to a positive position: going from 1 to 2 calls onStep(2),
  // while a reset to 0 or a jump does not.
  if (onStep && position == before + 1 && position > 0) onStep(position);
}

}  // namespace tw::test
