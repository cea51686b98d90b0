/*
 * Scales the design's pixels and makes its fonts for one resolution. The constructor tries every
 * font height that the two windows' designs ask for in kLayoutFontFace. If any height comes out
 * wrong, it switches face_ to the scalable face for all text. It then measures the main window's
 * font to set the text height that Scaled and Box use. Font makes fonts lazily and caches them by
 * size and weight. CentredWindow turns a design's client size into an outer rectangle on a
 * monitor's work area.
 */
#include "app/win32/Layout.h"

#include <algorithm>
#include <vector>

#include "platform/Utf16.h"

namespace tw::win32 {
namespace {

// A negative height asks for the character height, without the internal
// leading.
HFONT MakeFont(std::string_view face, int characterHeight, bool bold) {
  // The negative height asks for the character height, not the cell height.
  return CreateFontW(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, Widen(face).c_str());
}

}  // namespace

FontMetrics MeasureFont(HFONT font) {
  FontMetrics measured;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return measured;
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(screen, &metrics)) {
    measured.height = metrics.tmHeight;
    measured.characterHeight = metrics.tmHeight - metrics.tmInternalLeading;
  }
  wchar_t face[LF_FACESIZE] = {};
  const int got = GetTextFaceW(screen, LF_FACESIZE, face);
  // The count includes the terminating null, hence one less.
  if (got > 0) measured.face = Narrow(std::wstring_view(face, static_cast<std::size_t>(got - 1)));
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return measured;
}

Layout::Layout(UINT dpi) : dpi_(dpi), textHeight_(kDesignTextHeight) {
  // One face for every text of the windows: "MS Sans Serif" where it has
  // each height the design asks for at this resolution, its scalable face
  // where it lacks one.
  for (const WindowDesign *window : {&kMainWindow, &kAboutWindow}) {
    // The window's own font and each control's font are all checked.
    std::vector<std::pair<int, bool>> fonts = {{window->fontPixels, false}};
    for (const ControlDesign &control : window->controls)
      fonts.emplace_back(control.fontPixels, control.bold);
    for (const auto &[pixels, bold] : fonts) {
      // MulDiv rounds: 11 px at 144 dpi is 16.5, so 17.
      const int height = MulDiv(pixels, static_cast<int>(dpi_), kDesignDpi);
      HFONT font = MakeFont(kLayoutFontFace, height, bold);
      // A single height without an exact match switches the face for every text, and it never
      // switches back.
      if (MeasureFont(font).characterHeight != height) face_ = kScalableFontFace;
      DeleteObject(font);
    }
  }
  // This measures with the face just chosen. A failed measurement keeps the design's text height.
  const int height = MeasureFont(Font(kMainWindow.fontPixels)).height;
  if (height > 0) textHeight_ = height;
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
  // The first request inserts a null entry, which is then filled. Later requests return the cached
  // font, which the destructor deletes.
  HFONT &font = fonts_[{pixels, bold}];
  if (font == nullptr) {
    font = MakeFont(face_, MulDiv(pixels, static_cast<int>(dpi_), kDesignDpi), bold);
  }
  return font;
}

RECT Layout::CentredWindow(const WindowDesign &design, DWORD style, DWORD exStyle, bool menu,
                           HWND where) const {
  RECT outer{0, 0, Scaled(design.clientWidth), Scaled(design.clientHeight)};
  AdjustForDpi(outer, style, menu, exStyle, dpi_);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // A null `where` selects the primary monitor.
  GetMonitorInfoW(MonitorFromWindow(where, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT &area = monitor.rcWork;
  // A window larger than the area keeps its title bar on it.
  const LONG left = area.left + std::max(0L, (area.right - area.left - width) / 2);
  const LONG top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
  return RECT{left, top, left + width, top + height};
}

}  // namespace tw::win32
