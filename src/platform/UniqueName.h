// Names for files created beside others that must not replace any of them
// (opened with O_EXCL, or CREATE_NEW): a prefix and six random letters, a
// capital and a digit by turns (17,576,000 names). The caller tries
// another when the name is taken.
//
//   UniqueName(".r.fasta.tidewell-", random) => ".r.fasta.tidewell-Q7F2K9"
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tw {

// The letters added to the prefix.
inline constexpr std::size_t kUniqueLetters = 6;

std::string UniqueName(std::string_view prefix, std::random_device &random);

// The same from a generator seeded once, for names made by the thousand
// (a random_device costs tens of microseconds to make where the processor's
// own source traps to the hypervisor).
std::string UniqueName(std::string_view prefix, std::mt19937_64 &random);

// True when name is one UniqueName could have given for prefix: the prefix
// and exactly kUniqueLetters of its letters.
//   IsUniqueName(".r.fasta.tidewell-Q7F2K9", ".r.fasta.tidewell-")  => true
//   IsUniqueName(".r.fasta.tidewell-backup", ".r.fasta.tidewell-")  => false
bool IsUniqueName(std::string_view name, std::string_view prefix);

// A hash of a name (64-bit FNV-1a), the same on every run and system.
std::uint64_t NameHash(std::string_view text);

}  // namespace tw
