// The design's pixels on a screen of any resolution. The window's font,
// "MS Sans Serif" with a character height of 11 px at 96 dpi, is made at
// the screen's resolution and measured; every box of the design is scaled
// by the ratio of its text height to the design's 13 px:
//
//   Layout(96)    text height 13 => Box({19, 8, 84, 55}) = {19, 8, 84, 55}
//   Layout(144)   text height 19 => Box({19, 8, 84, 55}) = {28, 12, 123, 80}
//
// It owns the fonts it makes (one for each size and weight asked for).
// "MS Sans Serif" is a bitmap font of a few sizes; where it has no bitmap
// for one of the heights the design asks for at the screen's resolution
// (at 144 dpi it has none for 11, 13 or 16 px scaled), every text takes
// its scalable face, "Microsoft Sans Serif", so that the texts keep their
// proportions and one face.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/WindowDesign.h"
#include "app/win32/Dpi.h"
#include "app/win32/Win32.h"

namespace tw::win32 {

inline constexpr std::string_view kScalableFontFace = "Microsoft Sans Serif";

// A font as the screen draws it: its text height, its character height
// (without the internal leading) and the face the system gave.
struct FontMetrics {
  int height = 0;
  int characterHeight = 0;
  std::string face;
};
FontMetrics MeasureFont(HFONT font);

class Layout {
 public:
  explicit Layout(UINT dpi);
  ~Layout();
  Layout(const Layout &) = delete;
  Layout &operator=(const Layout &) = delete;

  UINT Dpi() const { return dpi_; }
  int TextHeight() const { return textHeight_; }
  int Scaled(int length) const { return ScaledToText(length, textHeight_); }
  RECT Box(const DesignBox &box) const;

  // "MS Sans Serif" at a character height of the design (11, 13, 16 px).
  HFONT Font(int pixels, bool bold = false);

  // The outer rectangle of a window whose client area holds the design's
  // client size, centred on the work area of the monitor `where` is on.
  RECT CentredWindow(const WindowDesign &design, DWORD style, DWORD exStyle, bool menu,
                     HWND where) const;

 private:
  UINT dpi_;
  int textHeight_;
  std::string_view face_ = kLayoutFontFace;
  std::map<std::pair<int, bool>, HFONT> fonts_;
};

}  // namespace tw::win32
