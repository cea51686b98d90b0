// The Windows half of the error texts: the system's codes are the codes.
#include "platform/ErrorCode.h"

#include <cstring>

#include "platform/win32/Wide.h"

namespace tw {
namespace {

// FormatMessageW in one language; empty when it has no text there.
std::wstring MessageIn(DWORD code, DWORD language) {
  wchar_t *text = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
  const DWORD got = ::FormatMessageW(flags, nullptr, code, language, reinterpret_cast<wchar_t *>(&text),
                                     0, nullptr);
  std::wstring message = got > 0 && text != nullptr ? std::wstring(text, got) : std::wstring();
  if (text != nullptr) ::LocalFree(text);
  return message;
}

}  // namespace

std::string SystemErrorText(int systemError) {
  // English, as the messages around it are; a system without its English
  // texts gives its own.
  const DWORD code = static_cast<DWORD>(systemError);
  const DWORD languages[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                             MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 0};
  for (const DWORD language : languages) {
    const std::wstring message = MessageIn(code, language);
    if (!message.empty()) return TrimSystemText(win32::Narrow(message));
  }
  return std::string();
}

std::string RuntimeErrorText(int errnum) {
  const char *text = std::strerror(errnum);
  return text == nullptr ? std::string() : TrimSystemText(text);
}

}  // namespace tw
