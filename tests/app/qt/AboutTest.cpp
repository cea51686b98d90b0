// The About dialog, opened from the menu item.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/LayoutFont.h"
#include "app/qt/Program.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"

namespace tw {
namespace {

using test::ShowActive;
using test::WaitUntil;
using test::WhenModalOpens;

// Counts the live Tfrmabout widgets among all of the application's widgets. A dialog that is only
// hidden still counts, so the test can tell a freed dialog from one that was just closed.
int DialogsAlive() {
  int alive = 0;
  for (QWidget *widget : QApplication::allWidgets()) alive += qobject_cast<Tfrmabout *>(widget) != nullptr;
  return alive;
}

TEST(About, EachChoiceOpensAFreshDialogThatAClickClosesAndFrees) {
  Program program;
  TForm1 &form = program.Form1();
  ASSERT_TRUE(ShowActive(&form));
  form.Edit1->setText("plate");
  // frmabout starts out holding a hidden dialog. It must outlive every opening below, while each
  // menu choice shows a new dialog instead of it.
  QPointer<Tfrmabout> hidden = frmabout.data();
  ASSERT_FALSE(hidden.isNull());
  EXPECT_FALSE(hidden->isVisible());
  // The baseline already includes the hidden dialog, so after each close the count must return to
  // this number rather than to zero.
  const int aliveBefore = DialogsAlive();

  // Each way of closing it, one per opening.
  const std::function<void(Tfrmabout *)> closers[] = {
      [](Tfrmabout *d) { QTest::mouseClick(d->Label1, Qt::LeftButton); },
      [](Tfrmabout *d) { QTest::mouseClick(d->Label2, Qt::LeftButton); },
      [](Tfrmabout *d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 90)); },
      [](Tfrmabout *d) { d->windowHandle()->close(); },  // close box, Alt+F4
  };
  // Each closer gets its own opening, so every way of closing is tried on a dialog it alone has
  // touched.
  for (const auto &closeIt : closers) {
    QPointer<Tfrmabout> shown;
    // The callback runs inside the dialog's modal loop, which trigger starts below. shown is a
    // guarded pointer that turns null once the dialog is deleted.
    WhenModalOpens<Tfrmabout>([&](Tfrmabout *dialog) {
      shown = dialog;
      EXPECT_NE(dialog, hidden.data());
      EXPECT_EQ(frmabout.data(), dialog);
      EXPECT_EQ(dialog->parentWidget(), &form);
      EXPECT_EQ(dialog->windowTitle(), "frmabout");
      EXPECT_EQ(dialog->size(), ClientSizeForOuter({223, 127}));
      // A tolerance of 2 pixels of Manhattan distance lets the centre round either way for odd
      // sizes.
      EXPECT_LE((dialog->frameGeometry().center() - ScreenArea(dialog).center()).manhattanLength(),
                2);
      EXPECT_EQ(dialog->Label1->text(), "Thank You For ");
      EXPECT_EQ(dialog->Label2->text(), "Choosing Orvan.");
      EXPECT_EQ(dialog->Label1->geometry(), QRect(43, 18, 121, 25));
      EXPECT_EQ(dialog->Label2->geometry(), QRect(38, 48, 137, 25));
      for (ClickLabel *label : {dialog->Label1, dialog->Label2}) {
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().pixelSize(), 16);
        EXPECT_LE(label->heightForWidth(label->width()), label->height());  // fits
      }
      // A fresh dialog: nothing of the one before is left on it.
      dialog->move(dialog->pos() + QPoint(30, 30));

      // Escape and both Enter keys must leave this dialog open. Only the closers above may end it.
      for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(dialog, key);
      EXPECT_TRUE(dialog->isVisible());
      closeIt(dialog);
    });
    // Control returns here only after the modal callback has closed the dialog.
    form.Refseq1->trigger();

    // The dialog may be deleted after its modal loop ends, so the test polls for the guarded
    // pointer to turn null.
    EXPECT_TRUE(WaitUntil([&] { return shown.isNull(); })) << "the dialog was not freed";
    EXPECT_TRUE(frmabout.isNull());
    EXPECT_EQ(DialogsAlive(), aliveBefore);
  }

  // The main window is as it was, and takes clicks again.
  EXPECT_FALSE(hidden.isNull());
  // No modal dialog may be left blocking input to the main window.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(form.Edit1->text(), "plate");
  // Answering the picker with nullopt cancels it. The one recorded request proves that the click
  // on Button1 reached the main window.
  test::PickerAnswers picker({std::nullopt});
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(picker.Requests().size(), 1u);
}

}  // namespace
}  // namespace tw
