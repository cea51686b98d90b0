#include "platform/FolderCheck.h"

#include "platform/Directory.h"
#include "platform/ErrorCode.h"
#include "platform/win32/Wide.h"

namespace tw {

Status CheckFolder(const std::string &path) {
  const std::wstring wide = win32::LongPath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return win32::LastErrorStatus();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {kErrPathNotFound, ERROR_DIRECTORY, nullptr};
  // Searched as the run will search it: held open for listing.
  Directory dir;
  return Directory::Open(path, dir);
}

}  // namespace tw
