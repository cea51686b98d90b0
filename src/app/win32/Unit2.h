// The About dialog on Windows, Tfrmabout: "Thank You For " and "Choosing
// Orvan." in bold 16 px "MS Sans Serif", at the design's places.
//
//   Tfrmabout dialog(form);
//   dialog.ShowModal();   // returns once the dialog has closed
//
// ShowModal disables the owner, shows the dialog centred on the screen and
// runs its loop until the dialog closes: a click on either label or on the
// background (pressed and released on it), the close box, the system
// menu's close or Alt+F4. Esc and Enter do nothing. The owner is enabled
// again before the window goes, so the focus returns to it; the window is
// destroyed on closing (the dialog is made anew for each showing).
#pragma once

#include <memory>

#include "app/win32/BaseWindow.h"
#include "app/win32/Layout.h"
#include "app/win32/Win32.h"

namespace tw::win32 {

inline constexpr int kAboutFirstId = 200;  // Label1; Label2 is the next

class Tfrmabout final : public BaseWindow<Tfrmabout> {
 public:
  static constexpr wchar_t kClassName[] = L"Tfrmabout";

  explicit Tfrmabout(HWND owner);
  ~Tfrmabout();

  void ShowModal();

  void FormClose();
  void FormClick();
  void Label1Click();

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Make();

  HWND owner_;
  std::unique_ptr<Layout> layout_;
  bool closed_ = false;
  bool pressed_ = false;
};

// The dialog last made, while it exists.
extern Tfrmabout *frmabout;

}  // namespace tw::win32
