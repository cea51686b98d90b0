/*
 * Draws one owner-drawn design label: clears its box to the button face, then draws its text in
 * the design's font and colour, wrapped or on one line.
 */
#include "app/win32/DesignLabel.h"

namespace tw::win32 {

void DrawDesignLabel(const DRAWITEMSTRUCT &item, const WindowDesign &window, int firstId,
                     Layout &layout) {
  // An id below firstId goes negative and wraps to a huge unsigned index, so the bounds check
  // below rejects it with the other unknown ids.
  const auto index = static_cast<std::size_t>(static_cast<int>(item.CtlID) - firstId);
  if (item.CtlType != ODT_STATIC || index >= window.controls.size()) return;
  const ControlDesign &design = window.controls[index];
  std::wstring text = WindowText(item.hwndItem);
  while (!text.empty() && text.back() == L' ') text.pop_back();
  HDC dc = item.hDC;
  // The box is filled first because the text is drawn with a transparent background.
  FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, layout.Font(design.fontPixels, design.bold));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const UINT format = DT_NOPREFIX | (design.wraps ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
  RECT box = item.rcItem;
  if (design.centredVertically) {
    RECT measured = item.rcItem;
    // DT_CALCRECT only measures the text. Half the spare height goes above it: a 40 px box with 13
    // px of text starts 13 px lower.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    const LONG spare = (box.bottom - box.top) - (measured.bottom - measured.top);
    if (spare > 0) box.top += spare / 2;
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  // The font is put back but not deleted; the layout owns it.
  SelectObject(dc, old);
}

}  // namespace tw::win32
