// The errno half of the error-code table (ErrorCode.h): errno turned into
// the code of the same meaning. Internal to the POSIX half.
//
//   ErrorCodeFromErrno(ENOENT, ErrnoContext::Opening)  => 2
//   ErrorCodeFromErrno(ENOENT, ErrnoContext::Creating) => 3
//   ErrorCodeFromErrno(ENOSPC, ...)                    => 112
#pragma once

#include "platform/ErrorCode.h"

namespace tw {

// What the failed call was doing: a missing entry is the file not found
// (2) when the path had to exist, and the path not found (3, which the user
// sees as "Invalid filename") when it was being created or was a folder to
// work in. A lock that is held is the sharing violation (32).
enum class ErrnoContext { Opening, Creating, Locking };

int ErrorCodeFromErrno(int errnum, ErrnoContext context = ErrnoContext::Opening);

// The status of a failed call, from errno.
Status StatusFromErrno(int errnum, ErrnoContext context = ErrnoContext::Opening);

}  // namespace tw
