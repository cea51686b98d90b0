// The system's own texts that messages quote, for tests that run on either
// system: strerror's English on POSIX, FormatMessageW's English on Windows.
#pragma once

#include <string>

#include "platform/ErrorCode.h"

#if defined(_WIN32)
#include "platform/win32/Windows.h"
#endif

namespace tw::test {

#if defined(_WIN32)
inline const std::string kTextOpeningAFolder = SystemErrorText(ERROR_ACCESS_DENIED);
inline const std::string kTextNoSuchFile = SystemErrorText(ERROR_FILE_NOT_FOUND);
inline const std::string kTextSharingViolation = SystemErrorText(ERROR_SHARING_VIOLATION);
#else
inline const std::string kTextOpeningAFolder = "Is a directory";
inline const std::string kTextNoSuchFile = "No such file or directory";
#endif

}  // namespace tw::test
