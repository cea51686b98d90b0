// The tests of the window under a real X server with a window manager
// (scripts/test-desktop starts Xvfb and openbox for them). They run on Qt's
// xcb platform, whatever QT_QPA_PLATFORM says, and stop at once when no
// window manager runs. Their home folder is a temporary one.

#include <cstdio>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "WindowManagerView.h"
#include "app/qt/Application.h"
#include "support/TempDir.h"

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (!tw::test::Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) {
    std::fprintf(stderr, "%s: needs an X server with a window manager (DISPLAY=%s)\n", argv[0],
                 qgetenv("DISPLAY").constData());
    return 2;
  }
  const tw::test::TempDir home;  // the tests' home: nothing lands in the user's
  tw::test::UseAsHome(home.path());
  tw::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
