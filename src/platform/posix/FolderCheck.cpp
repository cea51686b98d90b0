#include "platform/FolderCheck.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/Errno.h"
#include "platform/posix/SysCalls.h"

namespace tw {

Status CheckFolder(const std::string &path) {
  struct stat st;
  if (sys::Sys().fstatat(AT_FDCWD, path.c_str(), &st, 0) != 0) return StatusFromErrno(errno);
  if (!S_ISDIR(st.st_mode)) return StatusFromErrno(ENOTDIR);
  // Asked with the effective ids and capabilities, as the run will use them:
  // root may search any folder, others need the execute bit that applies.
  if (sys::Sys().faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) return StatusFromErrno(errno);
  return Status::Ok();
}

}  // namespace tw
