// The skeleton of the program's windows on Windows. A window class derives
// from BaseWindow<itself> and gives its class name and HandleMessage; the
// skeleton registers the class, makes the window with the object behind it
// and hands every message from the system to the object's HandleMessage,
// from WM_NCCREATE on (the few messages before go to the system's own
// handling), until the window is gone.
//
//   class TForm1 : public BaseWindow<TForm1> {
//    public:
//     static constexpr wchar_t kClassName[] = L"TForm1";
//     LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
//   };
//   TForm1::Register(instance);
//   form.Create(WS_EX_CONTROLPARENT, "TIDEWELL", WS_OVERLAPPEDWINDOW, nullptr, menu);
//
// Every window of the program shows its icon in the title bar. A window
// the system will not make raises the system's reason (MakeWindow).
#pragma once

#include <string_view>

#include "app/win32/Win32.h"

namespace tw::win32 {

// CreateWindowExW for the program: the window, or a failure that carries
// the system's reason ("Cannot create the window "TForm1". Not enough
// memory resources are available to process this command").
HWND MakeWindow(DWORD exStyle, const wchar_t *className, std::string_view text, DWORD style,
                int x, int y, int width, int height, HWND parent, HMENU menuOrId, void *param);

// The window class of a program window: its icon, the arrow, the
// button-face background.
void RegisterWindowClass(HINSTANCE instance, const wchar_t *className, WNDPROC proc);

// The program's icon as the window's own (WM_SETICON): what the title bar
// and the taskbar show, and what others ask the window for.
void ShowProgramIcon(HWND window);

template <class Derived>
class BaseWindow {
 public:
  static void Register(HINSTANCE instance) {
    RegisterWindowClass(instance, Derived::kClassName, Proc);
  }

  HWND Handle() const { return window_; }

 protected:
  BaseWindow() = default;
  // The window goes with the object; the object behind it is gone by now,
  // so its last messages get the system's own handling.
  ~BaseWindow() {
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  BaseWindow(const BaseWindow &) = delete;
  BaseWindow &operator=(const BaseWindow &) = delete;

  void Create(DWORD exStyle, std::string_view caption, DWORD style, HWND owner, HMENU menu) {
    // Placed and sized by the window itself, once it knows its resolution.
    MakeWindow(exStyle, Derived::kClassName, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
               owner, menu, this);
    ShowProgramIcon(window_);
  }

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_, message, wParam, lParam);
  }

  HWND window_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto *created = reinterpret_cast<CREATESTRUCTW *>(lParam);
      auto *self = static_cast<BaseWindow *>(created->lpCreateParams);
      self->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<BaseWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      self->window_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    return static_cast<Derived *>(self)->HandleMessage(message, wParam, lParam);
  }
};

}  // namespace tw::win32
