// How a window takes a close while FASTA's run goes on, whatever its
// toolkit. The run is never broken off: the close is kept (closeAsked),
// the window answers the run's StopRequested with it, the run ends at its
// next safe point (silently, as a failure would: an earlier result kept,
// or the clean-up stopped after the file in hand), and the window closes
// once the run has ended. A close that stopped the clean-up is told first,
// in a box, with how many .seq files were kept.
//
// While the run goes on, the window takes its turn of the window system
// (repaints, the window manager's requests, its close; the user's input
// dropped) at most once in each turn interval, however often the run asks:
// inside a file it asks every 256 KiB it reads, and a turn costs far more
// than reading them.
//
//   CloseDuringRun rule;
//   rule.AskClose()                   => true: no run, close now
//   rule.Run(run, errorBox)           runs the run through the failure rule:
//     inside, the window's close:     rule.AskClose() => false, kept
//     inside, the host's answer:      rule.StopRequested(turn) => true
//   => RunEnd{.close = true, .tell = "The clean-up was stopped ..."} when
//      the run ended in a stopped clean-up (EStopped(270))
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/HandlerRule.h"

namespace tw {

inline constexpr std::chrono::milliseconds kTurnInterval{20};

// What the box says when a close stopped the clean-up:
//   CleanUpStoppedText(270) => "The clean-up was stopped when the window was
//                               closed: 270 .seq files were kept."
//   CleanUpStoppedText(1)   => "... 1 .seq file was kept."
std::string CleanUpStoppedText(std::size_t keptSeqFiles);

class CloseDuringRun {
 public:
  struct RunEnd {
    bool close = false;               // a close was asked: the window closes now
    std::optional<std::string> tell;  // to be told in a box before it closes
  };

  explicit CloseDuringRun(std::chrono::steady_clock::duration turnInterval = kTurnInterval)
      : turnInterval_(turnInterval) {}

  bool Running() const { return running_; }
  bool CloseAsked() const { return closeAsked_; }

  // The window is asked to close: true when it may close now, false during
  // a run, which is then asked to stop.
  bool AskClose();

  // The window's answer to the run at a safe point: takes a turn when one
  // is due, then says whether a close was asked.
  bool StopRequested(const std::function<void()> &turn);

  // Runs FASTA's run through the failure rule (HandlerRule.h) and says how
  // it ended.
  RunEnd Run(const std::function<void()> &run, const ErrorBox &showError);

 private:
  std::chrono::steady_clock::duration turnInterval_;
  std::optional<std::chrono::steady_clock::time_point> lastTurn_;  // in this run
  bool running_ = false;
  bool closeAsked_ = false;
};

}  // namespace tw
