// The screen's resolution on every Windows from 7 SP1 on. The calls that
// tell a window its own monitor's resolution came with Windows 8.1 and 10,
// so they are looked up when the program runs, each with a fallback, and
// the program imports nothing Windows 7 lacks:
//
//   BecomeDpiAware()   per-monitor (v2, Windows 10 1703), else per-monitor
//                      (Windows 8.1), else system-wide (Windows 7)
//   DpiOf(window)      the window's monitor's (Windows 10 1607; 8.1), else
//                      the screen's (its device context's): 96, 120, 144 ...
//   DpiOf(nullptr)     the screen's
//   AdjustForDpi(&r, style, menu, exStyle, dpi)
//                      the outer rectangle of a client rectangle, with the
//                      frame at that resolution (Windows 10 1607), else at
//                      the screen's
#pragma once

#include "app/win32/Win32.h"

namespace tw::win32 {

void BecomeDpiAware();
UINT DpiOf(HWND window);
void AdjustForDpi(RECT &rect, DWORD style, bool menu, DWORD exStyle, UINT dpi);

}  // namespace tw::win32
