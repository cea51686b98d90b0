/*
 * Derives the lock's key from a result name, so names that differ only in ASCII letter case share
 * one key.
 */
#include "platform/ResultLock.h"

#include "platform/AsciiCase.h"
#include "platform/UniqueName.h"

namespace tw {

std::uint64_t ResultLock::KeyOf(const std::string &resultName) {
  std::string folded;
  for (const char c : resultName) folded.push_back(static_cast<char>(AsciiUpper(c)));
  return NameHash(folded);
}

}  // namespace tw
