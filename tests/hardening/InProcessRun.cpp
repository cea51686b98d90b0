/*
 * Fills the host's settings and forwards each single-step bar advance to onStep.
 */
#include "hardening/InProcessRun.h"

namespace tw::test {

HookedHost::HookedHost(const std::string &folder_, const std::string &name, bool deleteOption_) {
  folder = folder_;
  resultName = name;
  deleteOption = deleteOption_;
}

void HookedHost::ShowProgress(const ProgressRange &progress) {
  const int before = position;
  FakeHost::ShowProgress(progress);
  // Fires only when the base host moved position by exactly one, to above zero.
  if (onStep && position == before + 1 && position > 0) onStep(position);
}

}  // namespace tw::test
