// What the system hands out for an open file or folder: a descriptor on
// POSIX, a HANDLE on Windows.
//
//   NativeHandle h = kNoHandle;   // none held
#pragma once

namespace tw {

#if defined(_WIN32)
using NativeHandle = void *;  // HANDLE; INVALID_HANDLE_VALUE is never held
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle kNoHandle = -1;
#endif

}  // namespace tw
