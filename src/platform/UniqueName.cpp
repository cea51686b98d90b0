#include "platform/UniqueName.h"

#include <random>

namespace tw {
namespace {

// Capital letters and digits by turns: no word a user would give a file
// ("backup", "before") has that form, so a name of the generator's is told
// from one of the user's.
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

std::string_view LettersAt(std::size_t i) { return i % 2 == 0 ? kCapitals : kDigits; }

// One generator, seeded once: a random_device costs tens of microseconds to
// make where the processor's own source traps to the hypervisor, and names
// are made by the thousand in a clean-up.
std::mt19937_64 &Generator() {
  static thread_local std::mt19937_64 random = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return random;
}

}  // namespace

std::string UniqueName(std::string_view prefix) {
  std::mt19937_64 &random = Generator();
  std::string name(prefix);
  for (std::size_t i = 0; i < kUniqueLetters; ++i) {
    const std::string_view letters = LettersAt(i);
    name.push_back(letters[random() % letters.size()]);
  }
  return name;
}

bool IsUniqueName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kUniqueLetters || name.substr(0, prefix.size()) != prefix) return false;
  for (std::size_t i = 0; i < kUniqueLetters; ++i) {
    if (LettersAt(i).find(name[prefix.size() + i]) == std::string_view::npos) return false;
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
