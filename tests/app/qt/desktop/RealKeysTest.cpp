// The keyboard and the mouse as the X server delivers them (xdotool sends
// them through XTEST), where the window manager decides which window is
// active after a modal window closes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "WindowManagerView.h"
#include "app/qt/Program.h"
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"

namespace tw {
namespace {

using test::InputFocus;
using test::WaitUntil;
using test::WhenModalOpens;
using test::Xdotool;

TEST(RealKeys, AltEnterOpensTheAboutDialogAndTheFocusComesBackAfterAClick) {
  Program program;
  TForm1 &form = program.Form1();
  program.Show();
  ASSERT_TRUE(test::SettledViewOf(&form).has_value());
  // Waits until the window is active and Edit1 has focus, so the later check compares against a
  // known starting focus.
  ASSERT_TRUE(WaitUntil([&] { return form.isActiveWindow(); }));
  form.Edit1->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return form.Edit1->hasFocus(); }));

  // Set up before the key press: it clicks button 1 at the centre of the dialog's client area, in
  // screen pixels read from the window manager.
  const test::ModalVisit visit = WhenModalOpens<Tfrmabout>([&](Tfrmabout *about) {
    const std::optional<test::WindowManagerView> view = test::SettledViewOf(about);
    ASSERT_TRUE(view.has_value());
    const QPoint middle = view->client.center();
    Xdotool({"mousemove", QString::number(middle.x()), QString::number(middle.y()), "click", "1"});
  });
  // XTEST keys go to the X window that has the input focus, so typing waits until that window is
  // the form.
  ASSERT_TRUE(WaitUntil([&] { return InputFocus() == form.winId(); }));
  Xdotool({"key", "alt", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return visit.Done(); }));

  EXPECT_TRUE(WaitUntil([&] { return form.isActiveWindow() && form.Edit1->hasFocus(); }))
      << "the focus is on "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                      : "nothing");
  // Waits again after the dialog, because the window manager decides which window gets the focus
  // back.
  ASSERT_TRUE(WaitUntil([&] { return InputFocus() == form.winId(); }));
  Xdotool({"type", "plate"});
  // The typed text reaching Edit1 shows that the keyboard focus really came back to it.
  EXPECT_TRUE(WaitUntil([&] { return form.Edit1->text() == "plate"; }))
      << "typed into the result name: " << form.Edit1->text().toStdString();
}

}  // namespace
}  // namespace tw
