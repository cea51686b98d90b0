// The application's title, the caption of every message box and of the
// error box: the program sets no title of its own, so the title is formed
// from the program file's name: its folder dropped (a folder ends in "/", and
// on Windows also in "\"), everything from the first "." on cut off, and every character
// after the first turned to lower case by the toolkit's own rule
// (`lower`); the first is left as it is. Texts are UTF-8.
//
//   TitleFromProgramPath("/usr/bin/tidewell", lower)            => "tidewell"
//   TitleFromProgramPath("C:\\Program Files\\TIDEWELL.exe", lower) => "Tidewell"
//   TitleFromProgramPath("/home/a.b/TideWell.v2", lower)        => "Tidewell"
//   TitleFromProgramPath("ÉCLUSE", lower)                       => "Écluse"
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw {

using LowerCase = std::function<std::string(std::string_view)>;

std::string TitleFromProgramPath(std::string_view programPath, const LowerCase &lower);

}  // namespace tw
