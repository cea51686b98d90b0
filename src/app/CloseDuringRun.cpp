#include "app/CloseDuringRun.h"

#include "recording/RecordingHost.h"

namespace tw {

bool CloseDuringRun::AskClose() {
  if (!running_) return true;
  if (!closeAsked_) RecordLine("CloseDuringRun");
  closeAsked_ = true;
  return false;
}

bool CloseDuringRun::StopRequested(const std::function<void()> &turn) {
  turn();
  return closeAsked_;
}

CloseDuringRun::RunEnd CloseDuringRun::Run(const std::function<void()> &run,
                                           const ErrorBox &showError) {
  running_ = true;
  closeAsked_ = false;
  RunHandled(run, showError);
  running_ = false;
  return RunEnd{.close = closeAsked_};
}

}  // namespace tw
