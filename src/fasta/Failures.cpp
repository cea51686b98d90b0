#include "fasta/Failures.h"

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

}  // namespace tw
