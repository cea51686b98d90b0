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

#include <string>

namespace tw::win32 {

// The text of a window or control of the program.
inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace tw::win32
