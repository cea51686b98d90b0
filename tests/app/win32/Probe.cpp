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
// A window's line says also whether it is shown normal, minimised or
// maximised:
//
//   window TForm1 "TIDEWELL" enabled=1 ... scroll= state=normal
//
//   tidewell-probe dump
//   tidewell-probe wait MS TEXT      until a line holds TEXT (status 1 after MS)
//   tidewell-probe waitnot MS TEXT   until no line holds TEXT
//   tidewell-probe at NAME           the screen point at the centre of a control
//   tidewell-probe scale             the main window's resolution and text height
//   tidewell-probe fonts             the fonts the window makes at its
//                                    resolution: 11:17:"Microsoft Sans Serif" ...
//   tidewell-probe resize W H        sizes the main window, frame included
//   tidewell-probe order             the main window's controls in the window
//                                    order; a hidden label as its text:
//                                    Label4 Label5 Button1 "Progress" pg ...
//   tidewell-probe frame PART        the screen point of a part of the main
//                                    window's frame: caption, minimise, close
//   tidewell-probe restore           restores the main window, as its taskbar
//                                    button would
//   tidewell-probe ink NAME          where a control of a shown window is
//                                    drawn on the screen in another colour
//                                    than the button face: left top right
//                                    bottom, from the control's corner
//   tidewell-probe cover NAME MS     covers a control with a window of the
//                                    probe's own for MS milliseconds
//   tidewell-probe drop PATH...      drops the paths onto the main window, as
//                                    the file manager does (WM_DROPFILES)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

HWND MainWindow() { return FindWindowW(TForm1::kClassName, nullptr); }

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
  HWND main = MainWindow();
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
    std::snprintf(line, sizeof line,
                  "window %s %s enabled=%d client=%ldx%ld origin=%ld,%ld outer=%ld,%ld,%ld,%ld "
                  "scroll=%s%s state=%s",
                  ClassName(window).c_str(), Quoted(TextOf(window)).c_str(),
                  IsWindowEnabled(window) ? 1 : 0, client.right, client.bottom, origin.x, origin.y,
                  outer.left, outer.top, outer.right, outer.bottom,
                  (style & WS_HSCROLL) != 0 ? "h" : "", (style & WS_VSCROLL) != 0 ? "v" : "",
                  IsIconic(window) ? "min" : IsZoomed(window) ? "max" : "normal");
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

// A shown control of the program's shown windows, by its name.
HWND FindControl(const std::string &name) {
  HWND main = MainWindow();
  if (main == nullptr) return nullptr;
  Found top;
  EnumThreadWindows(GetWindowThreadProcessId(main, nullptr), KeepVisible,
                    reinterpret_cast<LPARAM>(&top));
  for (HWND window : top.windows) {
    Found children;
    EnumChildWindows(window, KeepChild, reinterpret_cast<LPARAM>(&children));
    for (HWND control : children.windows)
      if (NameOf(control) == name && IsWindowVisible(control)) return control;
  }
  std::fprintf(stderr, "tidewell-probe: no control %s\n", name.c_str());
  return nullptr;
}

int At(const std::string &name) {
  HWND control = FindControl(name);
  if (control == nullptr) return 1;
  RECT box;
  GetWindowRect(control, &box);
  std::printf("%ld %ld\n", (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  return 0;
}

// The controls of the main window in the window order, which Windows's
// accessibility reads it in: a label names the field after it.
int Order() {
  HWND main = MainWindow();
  if (main == nullptr) return 1;
  std::string line;
  for (HWND control = GetWindow(main, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT)) {
    if (!line.empty()) line += ' ';
    line += IsWindowVisible(control) ? NameOf(control) : Quoted(TextOf(control));
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

// A point of the main window's frame, found as the system finds what the
// mouse is on (WM_NCHITTEST), along the middle of the title bar. Asked of
// a window that answers at once: during a run it answers once a turn.
int Frame(const std::string &part) {
  const LRESULT wanted = part == "caption"    ? HTCAPTION
                         : part == "minimise" ? HTMINBUTTON
                         : part == "close"    ? HTCLOSE
                                              : HTNOWHERE;
  HWND main = MainWindow();
  if (main == nullptr || wanted == HTNOWHERE) return 64;
  TITLEBARINFO bar{};
  bar.cbSize = sizeof bar;
  if (!GetTitleBarInfo(main, &bar)) return 1;
  const LONG y = (bar.rcTitleBar.top + bar.rcTitleBar.bottom) / 2;
  const auto hit = [&](LONG x) {
    DWORD_PTR answer = HTNOWHERE;
    SendMessageTimeoutW(main, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &answer);
    return static_cast<LRESULT>(answer);
  };
  RECT outer;
  GetWindowRect(main, &outer);
  for (LONG x = outer.right - 1; x > outer.left; --x) {
    if (hit(x) != wanted) continue;
    LONG end = x;  // the part's other end, along the row
    while (end > outer.left && hit(end - 1) == wanted) --end;
    std::printf("%ld %ld\n", (x + end) / 2, y);
    return 0;
  }
  std::fprintf(stderr, "tidewell-probe: no %s in the title bar\n", part.c_str());
  return 1;
}

// The part of a control drawn in another colour than the button face, read
// from the screen.
int Ink(const std::string &name) {
  HWND control = FindControl(name);
  if (control == nullptr) return 1;
  RECT box;
  GetWindowRect(control, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  GdiFlush();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const DWORD background = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  const auto *pixels = static_cast<const DWORD *>(bits);
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[y * width + x] & 0xFFFFFF) != background) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (right < 0) {
    std::printf("none\n");
  } else {
    std::printf("%d %d %d %d\n", left, top, right, bottom);
  }
  return 0;
}

LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(reinterpret_cast<HDC>(wParam), &client, magenta);
    DeleteObject(magenta);
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the probe's own over a control for a while, then gone: the
// window below has to paint that part again.
int Cover(const std::string &name, long milliseconds) {
  HWND control = FindControl(name);
  if (control == nullptr) return 1;
  RECT box;
  GetWindowRect(control, &box);
  WNDCLASSW cover{};
  cover.lpfnWndProc = CoverProc;
  cover.hInstance = GetModuleHandleW(nullptr);
  cover.lpszClassName = L"TidewellProbeCover";
  RegisterClassW(&cover);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                cover.lpszClassName, L"", WS_POPUP | WS_VISIBLE, box.left - 4,
                                box.top - 4, box.right - box.left + 8, box.bottom - box.top + 8,
                                nullptr, nullptr, cover.hInstance, nullptr);
  if (window == nullptr) return 1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  DestroyWindow(window);
  return 0;
}

// The paths dropped onto the main window, in the form the shell gives a
// drop (DROPFILES, the paths in UTF-16, each ended by a NUL, one NUL more).
// A posted message carries no memory from one program to another: the drop
// is written into the window's own program, as fixed memory, whose handle
// is its address.
int Drop(const std::vector<std::string> &paths) {
  HWND main = MainWindow();
  if (main == nullptr) return 1;
  std::wstring list;
  for (const std::string &path : paths) list += Widen(path) + L'\0';
  list += L'\0';
  std::string drop(sizeof(DROPFILES) + list.size() * sizeof(wchar_t), '\0');
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(drop.data(), &header, sizeof header);
  std::memcpy(drop.data() + sizeof header, list.data(), list.size() * sizeof(wchar_t));
  DWORD id = 0;
  GetWindowThreadProcessId(main, &id);
  HANDLE program = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
  if (program == nullptr) return 1;
  void *memory = VirtualAllocEx(program, nullptr, drop.size(), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  const bool written = memory != nullptr &&
                       WriteProcessMemory(program, memory, drop.data(), drop.size(), nullptr);
  CloseHandle(program);
  return written && PostMessageW(main, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0) ? 0 : 1;
}

// The fonts the window makes at its resolution, as the screen draws them.
int Fonts() {
  HWND main = MainWindow();
  if (main == nullptr) return 1;
  Layout layout(DpiOf(main));
  std::string line = "dpi=" + std::to_string(layout.Dpi());
  for (const auto &[pixels, bold] : {std::pair{11, false}, {13, false}, {16, true}}) {
    const FontMetrics font = MeasureFont(layout.Font(pixels, bold));
    line += ' ' + std::to_string(pixels) + ':' + std::to_string(font.characterHeight) + ':' +
            Quoted(font.face);
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  BecomeDpiAware();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "scale") {
    // The main window's text height at the resolution it is shown at.
    HWND main = MainWindow();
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
  if (args.size() == 1 && args[0] == "order") return Order();
  if (args.size() == 1 && args[0] == "fonts") return Fonts();
  if (args.size() == 2 && args[0] == "frame") return Frame(args[1]);
  if (args.size() == 2 && args[0] == "ink") return Ink(args[1]);
  if (args.size() == 3 && args[0] == "cover") return Cover(args[1], std::stol(args[2]));
  if (args.size() >= 2 && args[0] == "drop") return Drop({args.begin() + 1, args.end()});
  if (args.size() == 1 && args[0] == "restore") {
    HWND main = MainWindow();
    return main != nullptr && ShowWindowAsync(main, SW_RESTORE) ? 0 : 1;
  }
  if (args.size() == 3 && args[0] == "resize") {
    // The main window's outer size, as a user would drag its frame.
    HWND main = MainWindow();
    return main != nullptr && SetWindowPos(main, nullptr, 0, 0, std::stoi(args[1]),
                                           std::stoi(args[2]), SWP_NOMOVE | SWP_NOZORDER)
               ? 0
               : 1;
  }
  std::fprintf(stderr,
               "usage: tidewell-probe dump | wait MS TEXT | waitnot MS TEXT | at NAME | scale |"
               " fonts | resize W H | order | frame PART | restore | ink NAME | cover NAME MS |"
               " drop PATH...\n");
  return 64;
}
