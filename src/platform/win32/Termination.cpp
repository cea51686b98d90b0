// Windows registers nothing: the work file is marked for deletion on close
// until it is kept (WorkFile.h), and goes however the program ends.
#include "platform/Termination.h"

namespace tw {

void InstallTerminationCleanup() {}

void TerminationCleanup::Arm(const Directory &, const std::string &) {}

void TerminationCleanup::Disarm() { armed_ = false; }

}  // namespace tw
