// tidewell-probe.exe: what the Windows window shows, read from outside it,
// for the tests under Wine (scripts/test-windows-gui). It finds the
// window's thread by the main window's class and prints, for each of the
// thread's visible top-level windows (the main window, the About dialog,
// message boxes, the folder picker), one line, then one line for each of
// its child controls, then the control that has the focus:
//
//   window TForm1 "TIDEWELL" enabled=1 client=559x295 origin=232,212
//   control Button1 Button "LOAD..." 486 25 54 25 visible=1 enabled=1 checked=0
//   ...
//   focus Button1
//
// Controls of the program's windows go by their design names; others by
// "ctl" and their id (a message box's text is ctl65535). Boxes are client
// coordinates; origin is where the client area's corner is on the screen.
//
//   tidewell-probe dump
//   tidewell-probe wait MS TEXT      until a line holds TEXT (status 1 after MS)
//   tidewell-probe waitnot MS TEXT   until no line holds TEXT
//   tidewell-probe at NAME           the screen point at the centre of a control
//   tidewell-probe scale             the main window's resolution and text height
//   tidewell-probe resize W H        sizes the main window, frame included
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/WindowDesign.h"
#include "app/win32/Layout.h"
#include "app/win32/Unit1.h"
#include "app/win32/Unit2.h"
#include "app/win32/Win32.h"
#include "recording/RecordingHost.h"
#include "platform/Utf16.h"

namespace {

using namespace tw;
using namespace tw::win32;

std::string ClassName(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  return Narrow(std::wstring_view(name, static_cast<std::size_t>(std::max(length, 0))));
}

std::string TextOf(HWND window) {
  wchar_t text[4096];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 2000, &length))
    length = 0;
  return Narrow(std::wstring_view(text, length));
}

std::string NameOf(HWND control) {
  const int id = GetDlgCtrlID(control);
  const std::string parent = ClassName(GetParent(control));
  const WindowDesign *design = parent == "TForm1"      ? &kMainWindow
                               : parent == "Tfrmabout" ? &kAboutWindow
                                                       : nullptr;
  const int first = design == &kMainWindow ? kMainFirstId : kAboutFirstId;
  if (design != nullptr && id >= first && id - first < static_cast<int>(design->controls.size()))
    return std::string(design->controls[static_cast<std::size_t>(id - first)].name);
  return "ctl" + std::to_string(id);
}

struct Found {
  std::vector<HWND> windows;
};

BOOL CALLBACK KeepVisible(HWND window, LPARAM found) {
  if (IsWindowVisible(window)) reinterpret_cast<Found *>(found)->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK KeepChild(HWND window, LPARAM found) {
  reinterpret_cast<Found *>(found)->windows.push_back(window);
  return TRUE;
}

std::vector<std::string> Dump() {
  std::vector<std::string> lines;
  HWND main = FindWindowW(TForm1::kClassName, nullptr);
  if (main == nullptr) return lines;
  const DWORD thread = GetWindowThreadProcessId(main, nullptr);
  Found top;
  EnumThreadWindows(thread, KeepVisible, reinterpret_cast<LPARAM>(&top));
  char line[8192];
  for (HWND window : top.windows) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer;
    GetWindowRect(window, &outer);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::snprintf(
        line, sizeof line,
        "window %s %s enabled=%d client=%ldx%ld origin=%ld,%ld outer=%ld,%ld,%ld,%ld scroll=%s%s",
        ClassName(window).c_str(), Quoted(TextOf(window)).c_str(), IsWindowEnabled(window) ? 1 : 0,
        client.right, client.bottom, origin.x, origin.y, outer.left, outer.top, outer.right,
        outer.bottom, (style & WS_HSCROLL) != 0 ? "h" : "", (style & WS_VSCROLL) != 0 ? "v" : "");
    lines.push_back(line);
    Found children;
    EnumChildWindows(window, KeepChild, reinterpret_cast<LPARAM>(&children));
    for (HWND control : children.windows) {
      if (GetParent(control) != window) continue;
      RECT box;
      GetWindowRect(control, &box);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&box), 2);
      // A button's check state; whether a static control shows an icon.
      const std::string kind = ClassName(control);
      int state = 0;
      if (kind == "Button") state = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
      if (kind == "Static") state = SendMessageW(control, STM_GETICON, 0, 0) != 0;
      std::snprintf(line, sizeof line,
                    "control %s %s %s %ld %ld %ld %ld visible=%d enabled=%d %s=%d",
                    NameOf(control).c_str(), kind.c_str(), Quoted(TextOf(control)).c_str(),
                    box.left, box.top, box.right - box.left, box.bottom - box.top,
                    IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0,
                    kind == "Static" ? "icon" : "checked", state);
      lines.push_back(line);
    }
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr) {
    const bool child = (GetWindowLongW(info.hwndFocus, GWL_STYLE) & WS_CHILD) != 0;
    lines.push_back("focus " + (child ? NameOf(info.hwndFocus) : ClassName(info.hwndFocus)));
  }
  return lines;
}

bool Holds(const std::vector<std::string> &lines, const std::string &text) {
  for (const std::string &line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int Wait(long milliseconds, const std::string &text, bool present) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const std::vector<std::string> lines = Dump();
    if (Holds(lines, text) == present) {
      for (const std::string &line : lines)
        if (line.find(text) != std::string::npos) std::printf("%s\n", line.c_str());
      return 0;
    }
    if (std::chrono::steady_clock::now() > end) {
      std::fprintf(stderr, "tidewell-probe: %s \"%s\" timed out; the windows show:\n",
                   present ? "wait" : "waitnot", text.c_str());
      for (const std::string &line : lines) std::fprintf(stderr, "%s\n", line.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int At(const std::string &name) {
  HWND main = FindWindowW(TForm1::kClassName, nullptr);
  if (main == nullptr) return 1;
  Found top;
  EnumThreadWindows(GetWindowThreadProcessId(main, nullptr), KeepVisible,
                    reinterpret_cast<LPARAM>(&top));
  for (HWND window : top.windows) {
    Found children;
    EnumChildWindows(window, KeepChild, reinterpret_cast<LPARAM>(&children));
    for (HWND control : children.windows) {
      if (NameOf(control) != name || !IsWindowVisible(control)) continue;
      RECT box;
      GetWindowRect(control, &box);
      std::printf("%ld %ld\n", (box.left + box.right) / 2, (box.top + box.bottom) / 2);
      return 0;
    }
  }
  std::fprintf(stderr, "tidewell-probe: no control %s\n", name.c_str());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "scale") {
    // The main window's text height at the resolution it is shown at.
    HWND main = FindWindowW(TForm1::kClassName, nullptr);
    const UINT dpi = DpiOf(main);
    std::printf("dpi=%u text=%d\n", dpi, Layout(dpi).TextHeight());
    return main != nullptr ? 0 : 1;
  }
  if (args.size() == 1 && args[0] == "dump") {
    for (const std::string &line : Dump()) std::printf("%s\n", line.c_str());
    return 0;
  }
  if (args.size() == 3 && (args[0] == "wait" || args[0] == "waitnot"))
    return Wait(std::stol(args[1]), args[2], args[0] == "wait");
  if (args.size() == 2 && args[0] == "at") return At(args[1]);
  if (args.size() == 3 && args[0] == "resize") {
    // The main window's outer size, as a user would drag its frame.
    HWND main = FindWindowW(TForm1::kClassName, nullptr);
    return main != nullptr && SetWindowPos(main, nullptr, 0, 0, std::stoi(args[1]),
                                           std::stoi(args[2]), SWP_NOMOVE | SWP_NOZORDER)
               ? 0
               : 1;
  }
  std::fprintf(stderr,
               "usage: tidewell-probe dump | wait MS TEXT | waitnot MS TEXT | at NAME | scale |"
               " resize W H\n");
  return 64;
}
