// The one error type of the platform layer.
//
// Every call that can fail gives a Status: code 0 for success, otherwise the
// Windows error code of the same meaning (see ErrorCode.h), the system's
// own number for the error it came from (errno on POSIX, the GetLastError
// code on Windows, where it is the code itself), and, for refusals the
// layer makes itself, a fixed text in the place of the system's.
//
//   OpenForReading("/no/such")  => Status{2, ENOENT}
//   OpenForReading("/tmp")      => Status{5, EISDIR}
//   OpenForReading("C:\\no")    => Status{2, 2}
#pragma once

namespace tw {

struct Status {
  int code = 0;
  int systemError = 0;
  const char *detail = nullptr;  // static text, used instead of systemError's

  bool ok() const { return code == 0; }
  static Status Ok() { return {}; }
};

}  // namespace tw
