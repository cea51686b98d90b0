// A label of the design that the window draws itself (an owner-drawn
// static control): its text in the label's font on the button face, from
// its left edge, wrapped at word boundaries where the design wraps it,
// at the top or centred vertically as the design says, and clipped at the
// box, which never grows. Blanks at the end of the text draw nothing and
// never wrap a line: "Thank You For " fits where "Thank You For" fits.
//
//   case WM_DRAWITEM: DrawDesignLabel(item, kAboutWindow, kAboutFirstId, layout);
//   (the control of id kAboutFirstId + n is the table's row n)
#pragma once

#include "app/WindowDesign.h"
#include "app/win32/Layout.h"
#include "app/win32/Win32.h"

namespace tw::win32 {

// The style of such a label, with or without click notifications.
inline constexpr DWORD kDesignLabelStyle = SS_OWNERDRAW;

void DrawDesignLabel(const DRAWITEMSTRUCT &item, const WindowDesign &window, int firstId,
                     Layout &layout);

}  // namespace tw::win32
