// tidewell.exe: the window on Windows. One thread; the loop hands the keys
// to the main window first and then to the dialog manager's navigation.
#include <string_view>

#include "app/HandlerRule.h"
#include "app/win32/Boxes.h"
#include "app/win32/Dpi.h"
#include "app/win32/Unit1.h"
#include "app/win32/Unit2.h"
#include "platform/Termination.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  using namespace tw::win32;
  tw::InstallTerminationCleanup();
  // The manifest makes the program aware of each monitor's resolution;
  // this asks for it where the manifest is not read.
  BecomeDpiAware();
  // The shell's folder picker needs COM on the thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  TForm1::Register(instance);
  Tfrmabout::Register(instance);

  int status = 1;  // unless the loop ends as it should
  tw::RunHandled(
      [&] {
        TForm1 form;
        form.Show(showCommand);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
          if (form.PreTranslate(message)) continue;
          if (form.Handle() != nullptr && IsDialogMessageW(form.Handle(), &message)) continue;
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        status = static_cast<int>(message.wParam);
      },
      [](std::string_view text) { ShowErrorBox(text); });
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
