// Error codes and their texts.
//
// The tool's messages are chosen by Windows's error codes. On Windows the
// system's codes are these very codes; the POSIX half turns errno into the
// code of the same meaning in one table (posix/Errno.h), so that the same
// cause gives the same message everywhere.
//
//   SystemErrorText(EISDIR)   => "Is a directory"        (POSIX)
//   SystemErrorText(5)        => "Access is denied"      (Windows, English)
//   CodeOfMissingFolder(Status{2, ...}) => 3
#pragma once

#include <string>

#include "platform/Status.h"

namespace tw {

// System error codes, numbered as Windows numbers them; every errno is
// mapped onto one of these.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrInvalidHandle = 6;
inline constexpr int kErrNotEnoughMemory = 8;
inline constexpr int kErrNotReady = 21;
inline constexpr int kErrGeneralFailure = 31;
inline constexpr int kErrSharingViolation = 32;
inline constexpr int kErrFileExists = 80;
inline constexpr int kErrBrokenPipe = 109;
inline constexpr int kErrDiskFull = 112;
inline constexpr int kErrInvalidName = 123;
inline constexpr int kErrBusy = 170;
inline constexpr int kErrFilenameTooLong = 206;
inline constexpr int kErrIoDevice = 1117;
inline constexpr int kErrCantResolveName = 1921;

// The code of a failure to open a folder that files are to be created in:
// a missing entry there is the path not found (3, which the user sees as
// "Invalid filename"), as creating a file in it would have said.
int CodeOfMissingFolder(const Status &status);

// The system's English text for its own error number (Status::systemError),
// without trailing blanks, control characters and full stops.
std::string SystemErrorText(int systemError);

// The C runtime's English text for an errno value, as the standard streams
// set it, trimmed the same way.
std::string RuntimeErrorText(int errnum);

// SystemErrorText of the status's systemError, or its own detail text.
std::string StatusText(const Status &status);

// Cuts every trailing byte from 0x00 to 0x20 and every trailing ".".
//   "Access is denied.\r\n" => "Access is denied"
std::string TrimSystemText(std::string text);

}  // namespace tw
