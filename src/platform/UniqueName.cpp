#include "platform/UniqueName.h"

namespace tw {
namespace {

template <class Random>
std::string Named(std::string_view prefix, Random &random) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(prefix);
  for (std::size_t i = 0; i < kUniqueLetters; ++i) {
    name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
  }
  return name;
}

}  // namespace

std::string UniqueName(std::string_view prefix, std::random_device &random) { return Named(prefix, random); }

std::string UniqueName(std::string_view prefix, std::mt19937_64 &random) { return Named(prefix, random); }

}  // namespace tw
