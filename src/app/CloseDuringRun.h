// How a window takes a close while FASTA's run goes on, whatever its
// toolkit. The run is never broken off: the close is kept (closeAsked),
// the window answers the run's StopRequested with it, the run ends at its
// next safe point (silently, as a failure would: an earlier result kept,
// or the clean-up stopped after the file in hand), and the window closes
// once the run has ended.
//
//   CloseDuringRun rule;
//   rule.AskClose()                   => true: no run, close now
//   rule.Run(run, errorBox)           runs the run through the failure rule:
//     inside, the window's close:     rule.AskClose() => false, kept
//     inside, the host's answer:      rule.StopRequested(turn) => true
//   => RunEnd{.close = true}
#pragma once

#include <functional>

#include "app/HandlerRule.h"

namespace tw {

class CloseDuringRun {
 public:
  struct RunEnd {
    bool close = false;  // a close was asked: the window closes now
  };

  bool Running() const { return running_; }
  bool CloseAsked() const { return closeAsked_; }

  // The window is asked to close: true when it may close now, false during
  // a run, which is then asked to stop.
  bool AskClose();

  // The window's answer to the run at a safe point: takes its turn of the
  // window system, then says whether a close was asked.
  bool StopRequested(const std::function<void()> &turn);

  // Runs FASTA's run through the failure rule (HandlerRule.h) and says how
  // it ended.
  RunEnd Run(const std::function<void()> &run, const ErrorBox &showError);

 private:
  bool running_ = false;
  bool closeAsked_ = false;
};

}  // namespace tw
