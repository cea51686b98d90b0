#include "platform/SignalHold.h"

#include "platform/win32/Windows.h"

namespace tw {
namespace {

// The console event that came first, plus one; 0 while none has. The
// console's handlers run on a thread of their own.
volatile LONG pending = 0;

BOOL WINAPI Remember(DWORD event) {
  ::InterlockedCompareExchange(&pending, static_cast<LONG>(event) + 1, 0);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The console's close, a logoff, a shutdown: Windows ends the program as
  // soon as this returns. It returns never: the clean-up ends the program
  // at its next safe point (or Windows does, at its own time limit).
  ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

SignalHold::SignalHold() {
  ::InterlockedExchange(&pending, 0);
  ::SetConsoleCtrlHandler(Remember, TRUE);
}

bool SignalHold::Pending() const { return ::InterlockedCompareExchange(&pending, 0, 0) != 0; }

void SignalHold::Release() {
  if (released_) return;
  released_ = true;
  ::SetConsoleCtrlHandler(Remember, FALSE);
  // As Windows's own handler ends a program on these events.
  if (Pending()) ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

}  // namespace tw
