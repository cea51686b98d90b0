// The characters that end a folder in the paths the system gives the
// windows: "/", and on Windows "\" as well.
//
//   std::string_view("/data/plate").find_last_of(kFolderSeparators) => 5
#pragma once

#include <string_view>

namespace tw {

#ifdef _WIN32
inline constexpr std::string_view kFolderSeparators = "\\/";
#else
inline constexpr std::string_view kFolderSeparators = "/";
#endif

}  // namespace tw
