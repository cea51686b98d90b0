// The program's modal boxes on Windows, the system's own (MessageBoxW),
// captioned with the application's title (the rule of app/ProgramTitle.h
// on the program file's name, with the system's lower case), one OK button,
// owned by the active window of the program:
//
//   ShowMessageBox("Done!!!")            no icon
//   ShowErrorBox("File access denied.")  the stop icon
//   ShowWarningBox("The clean-up ...")   the warning icon
//
// Each returns once the box has been dismissed.
#pragma once

#include <string>
#include <string_view>

namespace tw::win32 {

std::string ApplicationTitle();

void ShowMessageBox(std::string_view text);
void ShowErrorBox(std::string_view text);
void ShowWarningBox(std::string_view text);

}  // namespace tw::win32
