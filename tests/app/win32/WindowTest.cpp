// The Windows window's pieces that need no screen to be seen on: a window
// the system will not make.
#include <gtest/gtest.h>

#include <string>

#include "app/win32/BaseWindow.h"
#include "fasta/Failures.h"

namespace tw::win32 {
namespace {

// A window of a class nobody registered: the failure says which window and
// the system's reason, never "Out of memory".
TEST(BaseWindow, AWindowTheSystemWillNotMakeIsReportedWithItsReason) {
  try {
    MakeWindow(0, L"NoSuchClassOfTidewell", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
               nullptr, nullptr);
    FAIL() << "a window of no class was made";
  } catch (const Failure &failure) {
    const std::string message = failure.what();
    const std::string which = "Cannot create the window \"NoSuchClassOfTidewell\". ";
    EXPECT_EQ(message.rfind(which, 0), 0u) << message;
    EXPECT_GT(message.size(), which.size()) << "no reason given";
  }
}

}  // namespace
}  // namespace tw::win32
