#include "fasta/Failures.h"

#include <new>

namespace tw {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

EInOutError::EInOutError(int code) : Failure(InOutErrorMessage(code)), code_(code) {}

EFOpenError::EFOpenError(const std::string &fullPath, const std::string &systemText)
    : Failure("Cannot open file \"" + fullPath + "\". " + systemText) {}

EOutOfMemory::EOutOfMemory(const std::string &fullPath)
    : Failure("Cannot read file \"" + fullPath + "\". " + kOutOfMemory) {}

const char *MessageOf(const std::exception &failure) noexcept {
  if (dynamic_cast<const std::bad_alloc *>(&failure) != nullptr) return kOutOfMemory;
  return failure.what();
}

}  // namespace tw
