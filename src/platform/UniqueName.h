// Names for files created beside others that must not replace any of them
// (opened with O_EXCL or FILE_CREATE, or renamed without replacing): a
// prefix and six letters, a capital and a digit by turns (17,576,000 names),
// from one generator seeded once from the system's randomness. A name found
// taken is given up for the next one (TryUniqueNames).
//
//   UniqueName(".r.fasta.tidewell-")  => ".r.fasta.tidewell-Q7F2K9"
//   TryUniqueNames(".r.fasta.tidewell-", taken, [&](const std::string &name) -> std::optional<Status> {
//     if (<creating name found it taken>) return std::nullopt;   // the next name
//     return <what creating it gave>;
//   })
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace tw {

// The letters added to the prefix.
inline constexpr std::size_t kUniqueLetters = 6;

// How many names are tried before every one is taken to be taken.
inline constexpr int kUniqueNameAttempts = 100;

std::string UniqueName(std::string_view prefix);

// Gives `attempt` one name after another until it gives an outcome (it
// gives std::nullopt for a name it found taken), and that outcome; `taken`
// when kUniqueNameAttempts names were all taken.
template <class Attempt>
Status TryUniqueNames(std::string_view prefix, Status taken, Attempt attempt) {
  for (int i = 0; i < kUniqueNameAttempts; ++i) {
    if (const std::optional<Status> outcome = attempt(UniqueName(prefix))) return *outcome;
  }
  return taken;
}

// True when name is one UniqueName could have given for prefix: the prefix
// and exactly kUniqueLetters of its letters.
//   IsUniqueName(".r.fasta.tidewell-Q7F2K9", ".r.fasta.tidewell-")  => true
//   IsUniqueName(".r.fasta.tidewell-backup", ".r.fasta.tidewell-")  => false
bool IsUniqueName(std::string_view name, std::string_view prefix);

// A hash of a name (64-bit FNV-1a), the same on every run and system.
std::uint64_t NameHash(std::string_view text);

}  // namespace tw
