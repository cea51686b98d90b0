#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/FileOpen.h"
#include "platform/win32/Windows.h"

namespace tw {
namespace {

UINT consoleOutputPage = 0;

void RestoreConsoleOutputPage() {
  if (consoleOutputPage != 0) ::SetConsoleOutputCP(consoleOutputPage);
}

bool IsConsole(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// Whether the C runtime's stream stands on a handle that works: a process
// started without one has none, or one that names nothing.
bool IsUsable(std::FILE *stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  ::SetLastError(NO_ERROR);
  return ::GetFileType(handle) != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

}  // namespace

void OpenMissingStandardStreams() {
  const struct {
    std::FILE *stream;
    int fd;
    DWORD which;
  } streams[] = {{stdin, 0, STD_INPUT_HANDLE}, {stdout, 1, STD_OUTPUT_HANDLE}, {stderr, 2, STD_ERROR_HANDLE}};
  for (const auto &s : streams) {
    if (IsUsable(s.stream)) continue;
    const int nul = _wopen(L"NUL", (s.fd == 0 ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (nul < 0) continue;
    if (nul != s.fd) {
      _dup2(nul, s.fd);
      _close(nul);
    }
    ::SetStdHandle(s.which, reinterpret_cast<HANDLE>(_get_osfhandle(s.fd)));
    // A stream that started without a handle has no descriptor (-2), and
    // the runtime will not reopen it; it is pointed at the one on NUL.
    if (_fileno(s.stream) != s.fd) s.stream->_file = s.fd;
  }
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = ::GetStdHandle(which);
    BY_HANDLE_FILE_INFORMATION info;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK &&
        win32::Describe(handle, info).ok()) {
      NoteOwnOutput(which == STD_OUTPUT_HANDLE ? 1 : 2, win32::StateOf(info));
    }
  }
}

// No SIGPIPE on Windows: a write to a pipe whose reader has gone fails.
void IgnoreBrokenPipeSignal() {}

void WriteStandardStreamsAsUtf8() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    // The console is shared with the shell: its code page goes back at exit.
    consoleOutputPage = ::GetConsoleOutputCP();
    if (consoleOutputPage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleOutputPage);
  }
}

}  // namespace tw
