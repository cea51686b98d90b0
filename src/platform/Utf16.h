// Texts towards Windows's wide-character API, for code above the platform
// layer that talks to Windows itself (the window on Windows). Inside the
// system texts are UTF-8; Windows takes UTF-16. A name that is not valid
// UTF-16 (a lone surrogate, which NTFS allows) is carried as WTF-8, so every
// text Windows gives comes back unchanged.
//
//   Widen("Läufe")          => L"Läufe"
//   Narrow(Widen(text))     => text, for every text Windows can hold
//   Narrow(L"\xD800")       => "\xED\xA0\x80"   (WTF-8)
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace tw::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace tw::win32

#endif
