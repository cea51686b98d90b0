#include "platform/win32/Wide.h"

#include <vector>

namespace tw::win32 {
namespace {

// Decodes one code point of UTF-8 (surrogates included, as WTF-8 carries
// them); U+FFFD for a byte that starts no valid sequence.
char32_t Decode(std::string_view text, std::size_t &i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The extra bytes must lie inside the text. For "\xE2\x82" (size 2, i 0, extra 2), 2 >= 2 holds,
  // so only the lead is consumed as U+FFFD.
  if (i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    // A byte that is not a continuation ends the sequence early. Only the lead is dropped, so that
    // byte is decoded on its own next time.
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms are refused: C0 80 gives 0, below 0x80 for one extra byte. So is anything past
  // 0x10FFFF, such as from F4 90. Surrogates D800 to DFFF are let through.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The input must be at most 0x10FFFF; Decode and Narrow never produce more.
void Encode(char32_t cp, std::string &out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = Decode(utf8, i);
    // The code point is split into a pair. For U+1F600, 0xF600 gives high 0xD800+0x3D = 0xD83D and
    // low 0xDC00+0x200 = 0xDE00.
    if (cp >= 0x10000) {
      wide.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(cp));
    }
  }
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // The cast through char16_t keeps each unit in 0..0xFFFF.
    char32_t unit = static_cast<char16_t>(wide[i]);
    // A high surrogate joins only a low one that follows it; otherwise it is encoded alone.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size()) {
      const char32_t low = static_cast<char16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    Encode(unit, utf8);  // a lone surrogate as its own three bytes
  }
  return utf8;
}

std::wstring FullPathName(const std::wstring &wide) {
  // Without a buffer, the call returns the size needed including the terminator; 0 is failure.
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed);
  const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, buffer.data(), nullptr);
  // On success the count excludes the terminator. A count not below `needed` asks for more room
  // than was given, and is treated as failure.
  if (got == 0 || got >= needed) return {};
  return std::wstring(buffer.data(), got);
}

std::wstring LongPath(std::string_view path) {
  const std::wstring wide = Widen(path);
  std::wstring full = FullPathName(wide);
  if (full.empty()) return wide;
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\") || full.size() < MAX_PATH) {
    return full;
  }
  // \\server\share\x becomes \\?\UNC\server\share\x, losing its two leading backslashes.
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring FinalPath(HANDLE handle, Status &status) {
  status = Status::Ok();
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD got = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (got == 0) {
      // Some implementations (Wine) say "more data" instead of the size.
      if (::GetLastError() == ERROR_MORE_DATA && buffer.size() < 32768) {
        buffer.resize(buffer.size() * 4);
        continue;
      }
      status = LastErrorStatus();
      return {};
    }
    // A count as large as the buffer is the size needed, terminator included, so the loop asks
    // again with that much.
    if (got < buffer.size()) return std::wstring(buffer.data(), got);
    buffer.resize(got + 1);
  }
}

std::wstring ChildPath(const std::wstring &folder, std::string_view name) {
  std::wstring path = folder;
  // A separator is added only when the folder lacks one, so L"C:\\" gives L"C:\\a.seq". An empty
  // folder gives a name under the root.
  if (path.empty() || path.back() != L'\\') path.push_back(L'\\');
  path += Widen(name);
  return path;
}

}  // namespace tw::win32
