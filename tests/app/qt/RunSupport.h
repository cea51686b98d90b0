// A plate and a window ready for FASTA, for the tests of a run that the
// window is closed in, or kept waiting (HeldForm, GuiSupport.h).
//
//   RunPlate plate;  HeldForm form;  PrepareRun(form, plate, true);
//   form.hold = ...;  PressFastaInTheLoop(form) => 0 once the window closed
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "support/TempDir.h"

namespace tw::test {

inline constexpr int kLoopStillRunning = 99;
// The out.fasta of a run before b.seq and c.seq came.
inline constexpr char kEarlierResult[] = ">a.seq\r\nA\r\n";
// What a run of the plate writes into out.fasta.
inline constexpr char kPlateResult[] = ">a.seq\r\nA\r\n>b.seq\r\nC\r\n>c.seq\r\nG\r\n";
inline constexpr char kCleanUpStopped[] =
    "The clean-up was stopped: the .seq files it had not deleted yet were kept.";

// Three .seq files, a fourth in a subfolder, and an earlier out.fasta.
struct RunPlate {
  TempDir dir;
  RunPlate();
  long Remaining() const;  // of the four .seq files
  long WorkFiles() const;  // hidden entries of the folder: a work file left behind
};

// The folder loaded, the result name "out" typed and the delete option set,
// as the user does before FASTA.
void PrepareRun(HeldForm &form, const RunPlate &plate, bool deleteOption);

// Presses FASTA from inside the program's message loop, which ends once the
// window has closed (with 0), or at the deadline (with kLoopStillRunning).
int PressFastaInTheLoop(HeldForm &form);

// Whether the log says the deletion has begun.
bool Deleting(const HeldForm &form);

// The moment the close tests close the window at: the second record while
// the records are written, or, with the deletion, once two of the four
// files are deleted. Holds the run from the first of these safe points on
// (until the close has come), runs `close` there once, and sets `closed`.
void CloseAtTheMoment(HeldForm &form, const RunPlate &plate, bool duringDeletion,
                      std::function<void()> close, bool &closed);

}  // namespace tw::test
