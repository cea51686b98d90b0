// Expected texts with placeholders filled in, for tables of cases written
// before the folder they run in exists.
//
//   Filled("Cannot open file \"{}/b.seq\". <text>.", {{"{}", "/plate"}, {"<text>", "Is a directory"}})
//       => "Cannot open file \"/plate/b.seq\". Is a directory."
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tw::test {

// Every occurrence of each placeholder replaced by its value.
inline std::string Filled(std::string text,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  for (const auto &[placeholder, value] : values) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

}  // namespace tw::test
