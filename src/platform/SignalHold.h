// The signals that end a program, held back while the clean-up deletes.
//
// A .seq file is deleted in steps (on POSIX: moved aside to a private
// name, checked, removed or given its name back), and a program ended
// between two of them would leave the file under its private name. While
// a SignalHold lives, SIGINT, SIGTERM and SIGHUP do not end the program:
// the first one is remembered, the clean-up asks Pending() at its safe
// points (between two files, never inside one) and stops at the next one,
// and EndAsAsked() then ends the program as the signal would have (it dies
// of the signal: 128+n in a shell). A signal that was ignored when the
// hold began stays ignored.
//
// On Windows a file is held through its handle and keeps its own name, so
// nothing is left under another whenever the program ends. The console's
// Ctrl-C, Ctrl-Break and close (and the session's end) are held back all
// the same, so that the clean-up ends between two files there too and says
// so: Ctrl-C and Ctrl-Break are remembered; a close, which Windows lets a
// program outlive only while it answers, is answered once the clean-up has
// reached its safe point and ended the program. EndAsAsked ends it with
// STATUS_CONTROL_C_EXIT, as Windows ends a program on Ctrl-C.
//
//   {
//     SignalHold hold;            // SIGTERM from here on is only remembered
//     ... if (hold.Pending()) stop after the file in hand ...
//     hold.EndAsAsked();          // with one remembered: the program ends here
//   }                             // the signals act as before again; one still
//                                 // remembered is delivered now
#pragma once

namespace tw {

// One at a time in a process; the thread that made it asks and ends it.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold() { Release(); }
  SignalHold(const SignalHold &) = delete;
  SignalHold &operator=(const SignalHold &) = delete;

  // True once an ending signal has come since the hold began.
  bool Pending() const;

  // With a signal pending: lets the signals act again and ends the program
  // as that signal asks. Returns only when none is pending (or its own
  // handler, installed before the hold, chose not to end the program).
  void EndAsAsked() {
    if (Pending()) Release();
  }

 private:
  // Each system's half: puts the signals' dispositions back, then ends the
  // program as a pending one asks. Once.
  void Release();
  bool released_ = false;
};

}  // namespace tw
