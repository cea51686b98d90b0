#include "platform/Path.h"

#include "platform/win32/Wide.h"

namespace tw {

// Through the \\?\ prefix the wide API takes 32767 UTF-16 units with the
// terminating NUL; the longest prefix ("\\?\UNC\" for "\\") adds six.
std::size_t MaxPathLength() { return 32767 - 1 - 6; }
std::size_t MaxNameLength() { return 255; }

std::size_t PathLength(std::string_view text) { return win32::Widen(text).size(); }

bool IsPlainName(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string AbsolutePath(std::string_view path) {
  const std::wstring full = win32::FullPathName(win32::Widen(path));
  return full.empty() ? std::string(path) : win32::Narrow(full);
}

}  // namespace tw
