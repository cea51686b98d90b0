// The modal folder picker behind LOAD... on Windows: the shell's
// browse-for-folder dialog, file-system folders only, titled as asked, no
// root and nothing preselected, so it opens in its default state each time.
//
//   PickFolder(L"Please select the folder", form)
//     => "C:\\data\\plate1" when a folder was confirmed (UTF-8);
//        "D:\\" for the root of a drive; nullopt on cancel
//
// Around it every visible, enabled window of the thread is disabled, and the
// system shows no critical-error box (a drive without a medium); after it,
// also when it fails, the error mode is restored first, then the windows
// that still exist are enabled again. The path buffer and the dialog's item
// come from the shell's allocator and go back to it in every case; without
// an allocator nothing is shown and the choice counts as cancelled.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/win32/Win32.h"

namespace tw::win32 {

std::optional<std::string> PickFolder(std::string_view title, HWND owner);

}  // namespace tw::win32
