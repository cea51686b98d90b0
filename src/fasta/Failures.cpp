/*
 * Builds the messages the user sees for each failure type. Each constructor composes its text from
 * the path and system text it is given and passes it to Failure, so what() returns that text. I/O
 * codes map to fixed texts. Names with line breaks have CR and LF made visible. MessageOf replaces
 * the library's text of a std::bad_alloc with kOutOfMemory.
 */
#include "fasta/Failures.h"

#include <new>

#include "platform/ErrorCode.h"

namespace tw {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case kErrFileNotFound: return "File not found";
    case kErrPathNotFound: return "Invalid filename";
    case kErrTooManyOpenFiles: return "Too many open files";
    case kErrAccessDenied: return "File access denied";
    // Any code without its own text is shown by its number: 112 gives "I/O error 112".
    default: return "I/O error " + std::to_string(code);
  }
}

EInOutError::EInOutError(int code) : Failure(InOutErrorMessage(code)), code_(code) {}

EFOpenError::EFOpenError(const std::string &fullPath, const std::string &systemText)
    : Failure("Cannot open file \"" + fullPath + "\". " + systemText) {}

EListError::EListError(const std::string &fullPath, const std::string &systemText)
    : Failure("Cannot list folder \"" + fullPath + "\". " + systemText) {}

namespace {

std::string WithLineBreaksShown(const std::string &text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\r') {
      shown += "<CR>";
    } else if (c == '\n') {
      shown += "<LF>";
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

}  // namespace

ENameError::ENameError(const std::string &fullPath)
    : Failure("Cannot use the file \"" + WithLineBreaksShown(fullPath) +
              "\": its name holds a line break") {}

EOutOfMemory::EOutOfMemory(const std::string &fullPath)
    : Failure("Cannot read file \"" + fullPath + "\". " + kOutOfMemory) {}

const char *MessageOf(const std::exception &failure) noexcept {
  if (dynamic_cast<const std::bad_alloc *>(&failure) != nullptr) return kOutOfMemory;
  return failure.what();
}

}  // namespace tw
