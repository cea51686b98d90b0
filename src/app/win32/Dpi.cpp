/*
 * Finds the screen's resolution on each Windows, using newer user32 and shcore calls that are
 * looked up when the program runs. Each call falls back to an older one when it is missing or
 * fails. BecomeDpiAware tries per-monitor v2, then per-monitor, then system-wide awareness. DpiOf
 * tries the window's own value, then its monitor's, then the screen device context's, which gives
 * kDesignDpi when nothing else answers. AdjustForDpi uses the resolution it is given only when
 * AdjustWindowRectExForDpi exists.
 */
#include "app/win32/Dpi.h"

#include <string>

#include "app/WindowDesign.h"

namespace tw::win32 {
namespace {

// The calls of later Windows, by their own signatures; null where the
// system has none.
using SetProcessDpiAwarenessContextCall = BOOL(WINAPI *)(HANDLE context);
using GetDpiForWindowCall = UINT(WINAPI *)(HWND window);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI *)(RECT *rect, DWORD style, BOOL menu,
                                                     DWORD exStyle, UINT dpi);
using SetProcessDpiAwarenessCall = HRESULT(WINAPI *)(int awareness);
using GetDpiForMonitorCall = HRESULT(WINAPI *)(HMONITOR monitor, int kind, UINT *x, UINT *y);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, PROCESS_PER_MONITOR_DPI_AWARE
// and MDT_EFFECTIVE_DPI, as Windows documents their values.
const auto kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
constexpr int kProcessPerMonitorAware = 2;
constexpr int kEffectiveDpi = 0;

// A module of the system's own folder: user32.dll is loaded already;
// shcore.dll (Windows 8.1) is loaded once, for the life of the program,
// from the system's folder, never from beside the program.
HMODULE SystemModule(const wchar_t *name) {
  // A module that is already loaded is used as it is; only a missing one is loaded, from the
  // system folder.
  if (HMODULE loaded = GetModuleHandleW(name)) return loaded;
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // A length of 0 means the call failed. A length of MAX_PATH or more means the folder did not fit
  // the buffer.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

template <class Call>
Call Look(const wchar_t *module, const char *name) {
  HMODULE loaded = SystemModule(module);
  if (loaded == nullptr) return nullptr;
  return reinterpret_cast<Call>(reinterpret_cast<void *>(GetProcAddress(loaded, name)));
}

// The three user32 calls are looked up together, once, on first use: Later holds them in a
// function-local static.
struct Calls {
  SetProcessDpiAwarenessContextCall setContext =
      Look<SetProcessDpiAwarenessContextCall>(L"user32.dll", "SetProcessDpiAwarenessContext");
  GetDpiForWindowCall forWindow = Look<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
  AdjustWindowRectExForDpiCall adjust =
      Look<AdjustWindowRectExForDpiCall>(L"user32.dll", "AdjustWindowRectExForDpi");
};

const Calls &Later() {
  static const Calls calls;
  return calls;
}

UINT ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kDesignDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A missing or non-positive reading falls back to the design's resolution.
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

void BecomeDpiAware() {
  // Each step runs only if the step before it is absent or fails; SetProcessDPIAware is the last
  // resort.
  if (Later().setContext != nullptr && Later().setContext(kPerMonitorAwareV2)) return;
  const auto setAwareness =
      Look<SetProcessDpiAwarenessCall>(L"shcore.dll", "SetProcessDpiAwareness");
  if (setAwareness != nullptr && SUCCEEDED(setAwareness(kProcessPerMonitorAware))) return;
  SetProcessDPIAware();
}

UINT DpiOf(HWND window) {
  if (window != nullptr) {
    if (Later().forWindow != nullptr) {
      // A result of 0 means no answer for this window, so the monitor is asked next.
      if (const UINT dpi = Later().forWindow(window); dpi != 0) return dpi;
    }
    // Looked up once; this also loads shcore.dll if it is not loaded yet.
    static const auto forMonitor = Look<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    // The vertical value is used. A zero value, or a failed or missing call, falls through to the
    // screen's resolution.
    if (forMonitor != nullptr &&
        SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi,
                             &x, &y)) &&
        y != 0)
      return y;
  }
  return ScreenDpi();
}

void AdjustForDpi(RECT &rect, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  // Without the newer call, AdjustWindowRectEx sizes the frame at the system's resolution, not at
  // dpi.
  if (Later().adjust != nullptr && Later().adjust(&rect, style, menu, exStyle, dpi)) return;
  AdjustWindowRectEx(&rect, style, menu, exStyle);
}

}  // namespace tw::win32
