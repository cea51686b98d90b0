/*
 * Helpers behind BaseWindow. MakeWindow turns a window that the system will not make into a
 * Failure. RegisterWindowClass gives each class the program's icon, resource 1, in the large and
 * small sizes. ShowProgramIcon copies those class icons onto the window itself.
 */
#include "app/win32/BaseWindow.h"

#include <string>

#include "fasta/Failures.h"
#include "platform/ErrorCode.h"
#include "platform/Utf16.h"

namespace tw::win32 {

HWND MakeWindow(DWORD exStyle, const wchar_t *className, std::string_view text, DWORD style,
                int x, int y, int width, int height, HWND parent, HMENU menuOrId, void *param) {
  HWND window = CreateWindowExW(exStyle, className, Widen(text).c_str(), style, x, y, width,
                                height, parent, menuOrId, GetModuleHandleW(nullptr), param);
  if (window != nullptr) return window;
  // The error is read at once, before any other call can change the thread's last error.
  const DWORD error = GetLastError();
  std::string message = "Cannot create the window \"" + Narrow(className) + '"';
  // An error code of 0 has no system text, so the message then ends at the class name.
  if (error != 0) message += ". " + SystemErrorText(static_cast<int>(error));
  throw Failure(message);
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t *className, WNDPROC proc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  // The small icon is loaded at the system's small-icon size, so the title bar does not shrink the
  // large one.
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The class background takes a system colour index plus one, as Win32 defines it.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

void ShowProgramIcon(HWND window) {
  SendMessageW(window, WM_SETICON, ICON_BIG, GetClassLongPtrW(window, GCLP_HICON));
  SendMessageW(window, WM_SETICON, ICON_SMALL, GetClassLongPtrW(window, GCLP_HICONSM));
}

}  // namespace tw::win32
