#include "app/win32/Layout.h"

#include <algorithm>

#include "platform/Utf16.h"

namespace tw::win32 {

UINT DpiOf(HWND window) {
  const UINT dpi = window != nullptr ? GetDpiForWindow(window) : GetDpiForSystem();
  return dpi != 0 ? dpi : kDesignDpi;
}

Layout::Layout(UINT dpi) : dpi_(dpi), textHeight_(kDesignTextHeight) {
  HDC screen = GetDC(nullptr);
  if (screen != nullptr) {
    HGDIOBJ old = SelectObject(screen, Font(kMainWindow.fontPixels));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen, &metrics) && metrics.tmHeight > 0) textHeight_ = metrics.tmHeight;
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
  }
}

Layout::~Layout() {
  for (const auto &[key, font] : fonts_) DeleteObject(font);
}

RECT Layout::Box(const DesignBox &box) const {
  const int left = Scaled(box.left);
  const int top = Scaled(box.top);
  return RECT{left, top, left + Scaled(box.width), top + Scaled(box.height)};
}

HFONT Layout::Font(int pixels, bool bold) {
  HFONT &font = fonts_[{pixels, bold}];
  if (font == nullptr) {
    // A negative height is the character height, without internal leading.
    const int height = -MulDiv(pixels, static_cast<int>(dpi_), kDesignDpi);
    font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       Widen(kLayoutFontFace).c_str());
  }
  return font;
}

RECT Layout::CentredWindow(const WindowDesign &design, DWORD style, DWORD exStyle, bool menu,
                           HWND where) const {
  RECT outer{0, 0, Scaled(design.clientWidth), Scaled(design.clientHeight)};
  AdjustWindowRectExForDpi(&outer, style, menu, exStyle, dpi_);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(where, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT &area = monitor.rcWork;
  // A window larger than the area keeps its title bar on it.
  const LONG left = area.left + std::max(0L, (area.right - area.left - width) / 2);
  const LONG top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
  return RECT{left, top, left + width, top + height};
}

}  // namespace tw::win32
