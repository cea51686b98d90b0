#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Windows.h"

namespace tw {
namespace {

UINT consoleOutputPage = 0;

void RestoreConsoleOutputPage() {
  if (consoleOutputPage != 0) ::SetConsoleOutputCP(consoleOutputPage);
}

bool HasHandle(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return HasHandle(which) && ::GetConsoleMode(::GetStdHandle(which), &mode);
}

}  // namespace

void OpenMissingStandardStreams() {
  const struct {
    DWORD which;
    std::FILE *stream;
    const wchar_t *mode;
  } streams[] = {{STD_INPUT_HANDLE, stdin, L"rb"}, {STD_OUTPUT_HANDLE, stdout, L"wb"},
                 {STD_ERROR_HANDLE, stderr, L"wb"}};
  for (const auto &s : streams) {
    if (!HasHandle(s.which) || _fileno(s.stream) < 0) _wfreopen(L"NUL", s.mode, s.stream);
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
