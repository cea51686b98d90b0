#include "platform/UniqueName.h"

namespace tw {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string UniqueName(std::string_view prefix, std::random_device &random) {
  std::string name(prefix);
  for (std::size_t i = 0; i < kUniqueLetters; ++i) {
    name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
  }
  return name;
}

bool IsUniqueName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kUniqueLetters || name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view letters(kLetters, sizeof kLetters - 1);
  for (const char c : name.substr(prefix.size())) {
    if (letters.find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::uint64_t NameHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace tw
