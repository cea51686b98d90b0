/*
 * Gives a failure's code and text for messages; a status's own detail text is preferred over the
 * system's.
 */
#include "platform/ErrorCode.h"

namespace tw {

int CodeOfMissingFolder(const Status &status) {
  return status.code == kErrFileNotFound ? kErrPathNotFound : status.code;
}

std::string StatusText(const Status &status) {
  if (status.detail != nullptr) return status.detail;
  return SystemErrorText(status.systemError);
}

std::string TrimSystemText(std::string text) {
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    // A byte above 0x20 other than "." ends the trim.
    if (last > 0x20 && last != '.') break;
    text.pop_back();
  }
  return text;
}

}  // namespace tw
