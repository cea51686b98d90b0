#include "platform/Termination.h"

#include <cstdlib>
#include <cstring>

#include "platform/Directory.h"
#include "platform/win32/Wide.h"

namespace tw {
namespace {

// The console's control handler runs on a thread of its own: the path is
// written only while `armed` is 0.
volatile LONG armed = 0;
wchar_t filePath[32768];

void RemoveArmedFile() {
  if (::InterlockedExchange(&armed, 0) == 0) return;
  // The work file is open with delete sharing: it goes when the program's
  // handles close, at its end.
  ::DeleteFileW(filePath);
}

BOOL WINAPI OnConsoleEvent(DWORD) {
  RemoveArmedFile();
  return FALSE;  // the next handler, at last the system's, ends the program
}

}  // namespace

void InstallTerminationCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::atexit(RemoveArmedFile);
}

void TerminationCleanup::Arm(const Directory &folder, const std::string &name) {
  Disarm();
  Status status;
  const std::wstring folderPath = win32::FinalPath(folder.fd_.Get(), status);
  if (!status.ok()) return;
  const std::wstring path = win32::ChildPath(folderPath, name);
  if (path.size() >= sizeof filePath / sizeof filePath[0]) return;
  std::memcpy(filePath, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  ::InterlockedExchange(&armed, 1);
  armed_ = true;
}

void TerminationCleanup::Disarm() {
  if (!armed_) return;
  ::InterlockedExchange(&armed, 0);
  armed_ = false;
}

}  // namespace tw
