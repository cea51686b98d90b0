// The Windows headers as the window uses them, with the common controls and
// the shell's folder picker.
#pragma once

#include "platform/win32/Windows.h"

#include <commctrl.h>
#include <shlobj.h>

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
