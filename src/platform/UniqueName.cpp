#include "platform/UniqueName.h"

namespace tw {

std::string UniqueName(std::string_view prefix, std::random_device &random) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(prefix);
  for (std::size_t i = 0; i < kUniqueLetters; ++i) {
    name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
  }
  return name;
}

}  // namespace tw
