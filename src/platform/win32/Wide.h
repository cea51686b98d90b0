// Paths at the Windows boundary, in UTF-16 (Widen and Narrow, the texts'
// conversion, are public: platform/Utf16.h). Every name the system lists
// can be opened again by the text it was given as.
//
//   LongPath("C:\\plate")          => L"C:\\plate"           (the full path)
//   LongPath(<300 characters>)     => L"\\\\?\\C:\\...", past MAX_PATH
//   ChildPath(L"\\\\?\\C:\\plate", "a.seq") => L"\\\\?\\C:\\plate\\a.seq"
#pragma once

#include <string>
#include <string_view>

#include "platform/Status.h"
#include "platform/Utf16.h"
#include "platform/win32/Windows.h"

namespace tw::win32 {

// The full path of a path (GetFullPathNameW: relative paths from the
// working folder, "." and ".." and doubled separators folded, no link
// resolved); empty where the system gives none.
std::wstring FullPathName(const std::wstring &wide);

// The full path (FullPathName; the path itself where there is none), with
// the \\?\ prefix when it is too long for the plain form.
std::wstring LongPath(std::string_view path);

// The path the handle's file has now (GetFinalPathNameByHandleW), always in
// the \\?\ form; empty, with the error in `status`, when it cannot be had.
std::wstring FinalPath(HANDLE handle, Status &status);

std::wstring ChildPath(const std::wstring &folder, std::string_view name);

// The status of a failed call: the Windows code is the code.
inline Status StatusOf(DWORD error) {
  const int code = static_cast<int>(error);
  return Status{code, code, nullptr};
}
inline Status LastErrorStatus() { return StatusOf(::GetLastError()); }

}  // namespace tw::win32
