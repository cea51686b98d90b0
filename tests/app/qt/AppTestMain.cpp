// The tests of the window run in one application object, the program's
// own, on Qt's offscreen platform unless another one is asked for, with a
// temporary home folder of their own.
#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/Application.h"
#include "support/TempDir.h"

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const tw::test::TempDir home;  // the tests' home: nothing lands in the user's
  tw::test::UseAsHome(home.path());
  tw::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
