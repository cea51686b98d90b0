// Another program's handle on a file, for as long as it lives: for the
// Windows tests of files held open without sharing.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Wide.h"
#include "platform/win32/Windows.h"

namespace tw::test {

class Held {
 public:
  Held(const std::string &path, DWORD access, DWORD share)
      : handle_(::CreateFileW(win32::LongPath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~Held() { ::CloseHandle(handle_); }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;

 private:
  HANDLE handle_;
};

}  // namespace tw::test
