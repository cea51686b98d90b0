// Centring a window whose widget and platform window disagree on where it
// is: the platform window has learnt of a move (the window manager reports
// one) that the widget has not yet. Qt skips a move to where the widget
// already is, so a centring that asked the widget alone would leave the
// window where the report put it.
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/ScreenPlacement.h"

namespace tw {
namespace {

using test::ShowActive;
using test::WaitUntil;

TEST(ScreenPlacement, CentringMovesThePlatformWindowWhereTheWidgetAlreadyIs) {
  QWidget window;
  window.resize(300, 200);
  ASSERT_TRUE(ShowActive(&window));
  CentreOnScreen(&window);
  const QRect centred = window.geometry();
  QWindow *handle = window.windowHandle();
  ASSERT_TRUE(WaitUntil([&] { return handle->geometry() == centred; }));

  handle->setGeometry(centred.translated(-1, -20));
  ASSERT_EQ(window.geometry(), centred) << "the widget learnt of the move at once";
  CentreOnScreen(&window);
  EXPECT_EQ(handle->geometry(), centred)
      << "the window stays at " << handle->x() << "," << handle->y();
  EXPECT_TRUE(WaitUntil([&] { return window.geometry() == centred; }))
      << "the widget goes to " << window.x() << "," << window.y();
}

}  // namespace
}  // namespace tw
