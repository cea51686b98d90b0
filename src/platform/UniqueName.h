// Names for files created beside others that must not replace any of them
// (opened with O_EXCL, or CREATE_NEW): a prefix and random letters. The
// caller tries another when the name is taken.
//
//   UniqueName(".r.fasta.tidewell-", random) => ".r.fasta.tidewell-Q7fk2A"
#pragma once

#include <cstddef>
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

}  // namespace tw
