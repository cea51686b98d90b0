/*
 * Shows the system's message boxes with one OK button, captioned with a title derived from the
 * program file's full path, lower-cased by the system's rules.
 */
#include "app/win32/Boxes.h"

#include "app/ProgramTitle.h"
#include "app/win32/Win32.h"
#include "platform/Utf16.h"

namespace tw::win32 {
namespace {

std::string LowerCase(std::string_view text) {
  std::wstring wide = Widen(text);
  // The text is lower-cased in place as UTF-16.
  if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return Narrow(wide);
}

void Show(std::string_view text, UINT icon) {
  HWND owner = GetActiveWindow();
  // With no active window the box becomes task-modal, so it still blocks the thread's windows.
  MessageBoxW(owner, Widen(text).c_str(), Widen(ApplicationTitle()).c_str(),
              MB_OK | icon | (owner == nullptr ? MB_TASKMODAL : 0));
}

}  // namespace

std::string ApplicationTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A full buffer means the path may be cut short. The buffer doubles and the call repeats: 260,
    // then 520 characters, and so on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return TitleFromProgramPath(Narrow(path), LowerCase);
}

void ShowMessageBox(std::string_view text) { Show(text, 0); }

void ShowErrorBox(std::string_view text) { Show(text, MB_ICONSTOP); }

void ShowWarningBox(std::string_view text) { Show(text, MB_ICONWARNING); }

}  // namespace tw::win32
