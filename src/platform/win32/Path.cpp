#include "platform/Path.h"

#include <vector>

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
  const std::wstring wide = win32::Widen(path);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::string(path);
  std::vector<wchar_t> buffer(needed);
  const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, buffer.data(), nullptr);
  if (got == 0 || got >= needed) return std::string(path);
  return win32::Narrow(std::wstring_view(buffer.data(), got));
}

}  // namespace tw
