// The windows as the window manager frames and places them: centred by
// their outer rectangle, the boxes with room for their caption beside the
// title bar's buttons, the folder picker within the screen at any scale.
// Every figure is read from the window manager (WindowManagerView.h), in
// the screen's pixels.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "WindowManagerView.h"
#include "app/qt/BoxDialog.h"
#include "app/qt/FolderPicker.h"
#include "app/qt/ModalBox.h"
#include "app/qt/Program.h"
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"

namespace tw {
namespace {

using test::SettledViewOf;
using test::WhenModalOpens;
using test::WindowManagerView;

// Centred within a pixel (of the screen) either way, half a pixel of an odd
// difference included.
void ExpectCentred(const QRect &outer, const QRect &area) {
  EXPECT_LE(std::abs(2 * (outer.left() - area.left()) - (area.width() - outer.width())), 2)
      << "outer rectangle " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
      << outer.height() << " in " << area.width() << "x" << area.height();
  EXPECT_LE(std::abs(2 * (outer.top() - area.top()) - (area.height() - outer.height())), 2)
      << "outer rectangle " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
      << outer.height() << " in " << area.width() << "x" << area.height();
}

QRect Area() {
  const std::optional<QRect> area = test::WorkArea();
  EXPECT_TRUE(area.has_value());
  return area.value_or(QRect());
}

TEST(Desktop, TheMainWindowAndTheAboutDialogAreCentredByTheirFrames) {
  Program program;
  TForm1 &form = program.Form1();
  program.Show();
  const std::optional<WindowManagerView> view = SettledViewOf(&form);
  ASSERT_TRUE(view.has_value()) << "the window manager did not frame the window";
  EXPECT_GT(view->frame.top(), 0) << "no title bar";
  ExpectCentred(view->Outer(), Area());

  const test::ModalVisit visit = WhenModalOpens([&](QWidget *about) {
    const std::optional<WindowManagerView> dialog = SettledViewOf(about);
    if (dialog)
      ExpectCentred(dialog->Outer(), Area());
    else
      ADD_FAILURE() << "the About dialog was not framed";
    about->close();
  });
  form.Refseq1->trigger();
  EXPECT_TRUE(visit.Acted());
}

TEST(Desktop, MessageBoxesShowTheirCaptionWholeAndAStandardOkButton) {
  Program program;
  TForm1 &form = program.Form1();
  program.Show();
  ASSERT_TRUE(SettledViewOf(&form).has_value());
  for (const BoxKind kind : {BoxKind::Message, BoxKind::Error}) {
    const QString text = kind == BoxKind::Message ? "Done!!!" : "File access denied.";
    SCOPED_TRACE(text.toStdString());
    const test::ModalVisit visit = WhenModalOpens<BoxDialog>([&](BoxDialog *box) {
      const std::optional<WindowManagerView> view = SettledViewOf(box);
      ASSERT_TRUE(view.has_value());
      ExpectCentred(view->Outer(), Area());
      // Under openbox's default theme the caption shows whole from 5.4
      // title bar heights beyond its width on (the icon, three buttons and
      // their gaps); the bar's font is a bold face no larger than Qt's.
      QFont title = box->font();
      title.setBold(true);
      const qreal scale = box->devicePixelRatio();
      const int caption = QFontMetrics(title).horizontalAdvance(box->windowTitle()) * scale;
      EXPECT_GE(view->Outer().width(), caption + 11 * view->frame.top() / 2)
          << "caption " << caption << ", title bar " << view->frame.top();
      EXPECT_EQ(box->okButton()->size() * scale, QSize(75, 23) * scale);
      EXPECT_EQ(box->iconLabel() != nullptr, kind == BoxKind::Error);
      QTest::keyClick(box, Qt::Key_Return);
    });
    ShowModalBox(kind, text);
    EXPECT_TRUE(visit.Acted());
  }
}

TEST(Desktop, TheFolderPickerFitsTheScreen) {
  Program program;
  TForm1 &form = program.Form1();
  program.Show();
  ASSERT_TRUE(SettledViewOf(&form).has_value());
  const test::ModalVisit visit = WhenModalOpens<QFileDialog>([&](QFileDialog *picker) {
    const std::optional<WindowManagerView> view = SettledViewOf(picker);
    ASSERT_TRUE(view.has_value());
    const QRect area = Area();
    EXPECT_TRUE(area.contains(view->Outer()))
        << "outer rectangle " << view->Outer().x() << "," << view->Outer().y() << " "
        << view->Outer().width() << "x" << view->Outer().height() << " in " << area.width()
        << "x" << area.height();
    ExpectCentred(view->Outer(), area);
    picker->reject();
  });
  EXPECT_EQ(PickFolder(kPickerTitle, &form), std::nullopt);
  EXPECT_TRUE(visit.Acted());
}

}  // namespace
}  // namespace tw
