/*
 * Stops two runs from writing the same result at once with a named mutex per folder and result
 * name. The first run to create the mutex holds the lock, and any later run gets a sharing
 * violation.
 */
#include "platform/ResultLock.h"

#include <cstdio>

#include "platform/ErrorCode.h"
#include "platform/win32/Wide.h"

namespace tw {

Status ResultLock::Take(const Directory &folder, const std::string &resultName, ResultLock &lock) {
  lock.Release();
  const FileId id = folder.Id();
  // Its 23 fixed characters, three 16-digit fields and two dashes come to 73, so 96 always holds
  // the name.
  char name[96];
  std::snprintf(name, sizeof name, "Global\\tidewell-result-%016llx-%016llx-%016llx",
                static_cast<unsigned long long>(id.device), static_cast<unsigned long long>(id.inode),
                static_cast<unsigned long long>(KeyOf(resultName)));
  const std::wstring wide = win32::Widen(name);
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, wide.c_str());
  // A mutex that cannot be made at all leaves the run without the lock.
  if (mutex == nullptr) return Status::Ok();
  // This is read straight after the call, before Reset can change the last error. The lock is the
  // mutex's existence, not its ownership.
  const bool madeBefore = ::GetLastError() == ERROR_ALREADY_EXISTS;
  lock.mutex_.Reset(mutex);
  if (!madeBefore) return Status::Ok();
  // The handle is dropped, so a run that found the mutex already made holds nothing.
  lock.Release();
  return win32::StatusOf(ERROR_SHARING_VIOLATION);
}

void ResultLock::Release() noexcept { mutex_.Reset(); }

}  // namespace tw
