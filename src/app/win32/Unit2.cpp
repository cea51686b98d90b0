/*
 * Makes and runs the About dialog. Make builds the window and one owner-drawn static for each
 * design label, and ShowModal runs a loop of its own until closed_ is set. HandleMessage turns
 * each way of closing into FormClose.
 */
#include "app/win32/Unit2.h"

#include "app/WindowDesign.h"
#include "app/win32/DesignLabel.h"
#include "recording/RecordingHost.h"

namespace tw::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

}  // namespace

// Cleared only by the dialog it points at, so destroying an older dialog leaves a newer one's
// pointer in place.
Tfrmabout *frmabout = nullptr;

Tfrmabout::Tfrmabout(HWND owner) : owner_(owner) { frmabout = this; }

Tfrmabout::~Tfrmabout() {
  if (frmabout == this) frmabout = nullptr;
}

void Tfrmabout::Make() {
  Create(0, kAboutWindow.caption, kStyle, owner_, nullptr);
  layout_ = std::make_unique<Layout>(DpiOf(window_));
  // Ids follow table order: 200 for the first label, 201 for the second.
  int id = kAboutFirstId;
  for (const ControlDesign &label : kAboutWindow.controls) {
    const RECT box = layout_->Box(label.box);
    // Drawn by the dialog (DesignLabel.h), so that the blank that ends
    // "Thank You For " wraps no word off the line.
    MakeWindow(0, L"STATIC", label.caption,
               WS_CHILD | WS_VISIBLE | kDesignLabelStyle | SS_NOTIFY, box.left, box.top,
               box.right - box.left, box.bottom - box.top, window_,
               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), nullptr);
  }
  const RECT outer = layout_->CentredWindow(kAboutWindow, kStyle, 0, false, owner_);
  SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Tfrmabout::ShowModal() {
  Make();
  RecordLine("About open");
  EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  MSG message;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns 0 on WM_QUIT, which is posted again so the program's loop ends too, and
    // -1 on failure; either ends this loop.
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  EnableWindow(owner_, TRUE);
  DestroyWindow(window_);
  RecordLine("About closed");
}

void Tfrmabout::FormClose() { closed_ = true; }

void Tfrmabout::FormClick() { FormClose(); }

void Tfrmabout::Label1Click() { FormClose(); }

LRESULT Tfrmabout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:  // the close box, the system menu, Alt+F4
      FormClose();
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == STN_CLICKED) Label1Click();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      // With the capture, the release comes here even off the window; it counts only inside the
      // client area.
      SetCapture(window_);
      return 0;
    case WM_LBUTTONUP: {
      const bool pressed = pressed_;
      pressed_ = false;
      ReleaseCapture();
      RECT client;
      GetClientRect(window_, &client);
      // Cast through short so a release left of or above the client is negative, e.g. 0xFFF6
      // becomes -10, and fails PtInRect.
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (pressed && PtInRect(&client, at)) FormClick();
      return 0;
    }
    case WM_DRAWITEM:
      DrawDesignLabel(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam), kAboutWindow,
                      kAboutFirstId, *layout_);
      return TRUE;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace tw::win32
