/*
 * Holds a window's close while a run goes on instead of acting on it. AskClose records the close.
 * StopRequested hands it to the run at safe points and throttles the window's turns. Run resets
 * that state for each run, runs through RunHandled, and returns whether to close and what to tell
 * first.
 */
#include "app/CloseDuringRun.h"

#include "fasta/Failures.h"
#include "recording/RecordingHost.h"

namespace tw {

std::string CleanUpStoppedText(std::size_t keptSeqFiles) {
  // 1 gives the singular; 0 and every other count get the plural.
  return "The clean-up was stopped when the window was closed: " + std::to_string(keptSeqFiles) +
         (keptSeqFiles == 1 ? " .seq file was kept." : " .seq files were kept.");
}

bool CloseDuringRun::AskClose() {
  if (!running_) return true;
  // Only the first close asked in a run is recorded; repeated closes are kept without a new line.
  if (!closeAsked_) RecordLine("CloseDuringRun");
  closeAsked_ = true;
  return false;
}

bool CloseDuringRun::StopRequested(const std::function<void()> &turn) {
  // lastTurn_ is reset by Run, so the first safe point of each run always takes a turn.
  if (!lastTurn_ || std::chrono::steady_clock::now() - *lastTurn_ >= turnInterval_) {
    turn();
    // The time is taken after the turn, so the turn's own cost does not count toward the interval.
    lastTurn_ = std::chrono::steady_clock::now();
  }
  return closeAsked_;
}

CloseDuringRun::RunEnd CloseDuringRun::Run(const std::function<void()> &run,
                                           const ErrorBox &showError) {
  RunEnd end;
  running_ = true;
  // Cleared for each run, so a close kept from an earlier run cannot stop this one.
  closeAsked_ = false;
  lastTurn_.reset();
  RunHandled(
      [&] {
        try {
          run();
        } catch (const EStopped &stopped) {
          if (stopped.DuringCleanUp()) end.tell = CleanUpStoppedText(stopped.KeptSeqFiles());
          // Rethrown so RunHandled treats it as the silent stop; the text has already been saved
          // in end.tell.
          throw;  // the silent stop
        }
      },
      showError);
  running_ = false;
  end.close = closeAsked_;
  if (end.tell) RecordLine("CleanUpStopped " + Quoted(*end.tell));
  return end;
}

}  // namespace tw
