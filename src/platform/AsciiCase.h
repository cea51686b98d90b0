// The one letter-case rule of the file system as the tool sees it: ASCII
// a-z are turned into capitals; no other byte is folded and no locale is
// consulted.
//
//   AsciiUpper('q')  => 'Q'      AsciiUpper('\xE9') => '\xE9'
//   AsciiSameNoCase(".SEQ", ".seq") => true    AsciiSameNoCase("[", "{") => false
#pragma once

#include <cstddef>
#include <string_view>

namespace tw {

inline unsigned char AsciiUpper(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Equal length, equal bytes once each is turned into capitals: the test of
// a ".seq" name, for the listing and for the deletion alike.
inline bool AsciiSameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace tw
