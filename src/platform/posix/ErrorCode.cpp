// The errno half of the error-code table.
#include <cerrno>
#include <cstring>

#include "platform/posix/Errno.h"

namespace tw {

// Only three cases depend on the context: ENOENT/ENOTDIR, EAGAIN and EACCES. For example, ENOENT
// while Creating gives kErrPathNotFound, and while Opening gives kErrFileNotFound. ENOTDIR always
// gives kErrPathNotFound, and any errno not listed here gives kErrGeneralFailure.
int ErrorCodeFromErrno(int errnum, ErrnoContext context) {
  switch (errnum) {
    case 0:
      return 0;
    case ENOENT:
    case ENOTDIR:
      if (context == ErrnoContext::Creating) return kErrPathNotFound;
      return errnum == ENOENT ? kErrFileNotFound : kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpenFiles;
    case EAGAIN:
      // A lock that does not wait reports a conflicting holder with EAGAIN or EACCES, so these
      // mean a sharing violation only under Locking.
      return context == ErrnoContext::Locking ? kErrSharingViolation : kErrGeneralFailure;
    case EACCES:
      return context == ErrnoContext::Locking ? kErrSharingViolation : kErrAccessDenied;
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return kErrAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EINVAL:
    case EILSEQ:
      return kErrInvalidName;
    case ENAMETOOLONG:
      return kErrFilenameTooLong;
    case EIO:
      return kErrIoDevice;
    case ELOOP:
      return kErrCantResolveName;
    case EBUSY:
      return kErrBusy;
    case ENOMEM:
      return kErrNotEnoughMemory;
    case EBADF:
      return kErrInvalidHandle;
    case EPIPE:
      return kErrBrokenPipe;
    case ENXIO:
    case ENODEV:
      return kErrNotReady;
    case EEXIST:
      return kErrFileExists;
    default:
      return kErrGeneralFailure;
  }
}

Status StatusFromErrno(int errnum, ErrnoContext context) {
  // Keeps the raw errno beside the mapped code, so the system's own text can still be shown, and
  // gives no detail text.
  return Status{ErrorCodeFromErrno(errnum, context), errnum, nullptr};
}

std::string SystemErrorText(int errnum) {
  // strerrordesc_np gives the untranslated English text whatever the locale.
  const char *text = strerrordesc_np(errnum);
  // An unknown number has no description, and it gives an empty string.
  if (text == nullptr) return std::string();
  return TrimSystemText(text);
}

// On POSIX the runtime's errno is the system's own.
std::string RuntimeErrorText(int errnum) { return SystemErrorText(errnum); }

}  // namespace tw
