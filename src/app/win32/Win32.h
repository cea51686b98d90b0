// The Windows headers as the window uses them, with the common controls,
// the shell's folder picker and its file drops.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

// windows.h turns DeleteFile into DeleteFileW, which would rename the
// platform's Directory::DeleteFile wherever both are seen.
#undef DeleteFile

namespace tw {

// The object behind a window made with it as CreateWindowExW's creation
// parameter: stored with the window at WM_NCCREATE, found from then on;
// null for the few messages that come before.
template <class Owner>
Owner *WindowOwner(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *created = static_cast<Owner *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  return reinterpret_cast<Owner *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace tw
