// The window during a run as the X server and the window manager meet it:
// uncovered, it repaints while the run goes on; closed with Alt+F4, it
// ends the run at the next safe point and the program ends. The run is held
// at a chosen moment through HeldForm (GuiSupport.h), the window's own
// handling of its events running all the while.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "../RunSupport.h"
#include "WindowManagerView.h"
#include "app/qt/ProgressBar.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::HeldForm;
using test::ReadBytes;
using test::RunPlate;
using test::WaitUntil;

// The part of the window that a run leaves as it is, on the screen: the
// prompt, the folder display and LOAD....
QRect StillPart(const HeldForm &form) {
  QRect part;
  for (const QWidget *control :
       {static_cast<const QWidget *>(form.Label4), static_cast<const QWidget *>(form.Label5),
        static_cast<const QWidget *>(form.Button1)})
    part |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
  return part;
}

// What the screen shows there (not what the window would paint).
QImage OnScreen(const HeldForm &form, const QRect &part) {
  return form.screen()->grabWindow(0, part.x(), part.y(), part.width(), part.height()).toImage();
}

void ShowSettled(HeldForm &form) {
  form.show();
  ASSERT_TRUE(test::SettledViewOf(&form).has_value());
  ASSERT_TRUE(WaitUntil([&] { return form.isActiveWindow(); }));
}

TEST(RunAlive, AWindowUncoveredDuringARunRepaintsAndTheRunGoesOn) {
  RunPlate plate;
  HeldForm form;
  ShowSettled(form);
  PrepareRun(form, plate, false);
  test::Run(QStringLiteral("xdotool"), {"mousemove", "0", "0"});  // off the window: no hover
  const QRect part = StillPart(form);
  QImage before;
  ASSERT_TRUE(WaitUntil([&] {
    const QImage now = OnScreen(form, part);
    return std::exchange(before, now) == now;
  }));

  // A window of another kind over the part, then gone again.
  QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
  QPalette magenta;
  magenta.setColor(QPalette::Window, Qt::magenta);
  cover.setPalette(magenta);
  cover.setAutoFillBackground(true);
  cover.setGeometry(part.adjusted(-8, -8, 8, 8));
  const auto covered = [&] {
    const QImage shown = OnScreen(form, part);
    return shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::magenta);
  };
  enum { Waiting, Covering, Uncovering, Repainted } step = Waiting;
  form.hold = [&] {
    switch (step) {
      case Waiting:
        if (form.pg->Position() != 2) return false;
        cover.show();
        step = Covering;
        return true;
      case Covering:
        if (covered()) {
          cover.hide();
          step = Uncovering;
        }
        return true;
      case Uncovering:
        if (OnScreen(form, part) != before) return true;
        step = Repainted;
        return false;
      case Repainted:
        return false;
    }
    return false;
  };
  BoxRecorder boxes;
  form.Button5->click();

  EXPECT_EQ(step, Repainted) << "the window was not repainted during the run";
  EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
}

TEST(RunAlive, AltF4DuringARunEndsItAtTheNextSafePointAndThenTheProgram) {
  for (const bool duringDeletion : {false, true}) {
    SCOPED_TRACE(duringDeletion ? "during the deletion" : "while writing");
    RunPlate plate;
    HeldForm form;
    ShowSettled(form);
    ASSERT_TRUE(WaitUntil([&] { return test::InputFocus() == form.winId(); }));
    PrepareRun(form, plate, duringDeletion);
    BoxRecorder boxes;
    bool pressed = false;
    // openbox's binding: close the window.
    CloseAtTheMoment(form, plate, duringDeletion, [] { test::Xdotool({"key", "alt+F4"}); }, pressed);

    EXPECT_EQ(test::PressFastaInTheLoop(form), 0) << "the program did not end";
    EXPECT_TRUE(boxes.Boxes().empty()) << "no question, no message";
    EXPECT_EQ(plate.WorkFiles(), 0);
    if (duringDeletion) {
      EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
      EXPECT_EQ(plate.Remaining(), 2) << "stopped after the file in hand";
    } else {
      EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kEarlierResult);
      EXPECT_EQ(plate.Remaining(), 4);
    }
  }
  WaitUntil([] {  // xdotool done
    const QList<QProcess *> running = qApp->findChildren<QProcess *>();
    return std::none_of(running.begin(), running.end(),
                        [](const QProcess *p) { return p->state() != QProcess::NotRunning; });
  });
}

}  // namespace
}  // namespace tw
