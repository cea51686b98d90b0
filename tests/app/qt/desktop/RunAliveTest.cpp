// The window during a run as the X server and the window manager meet it:
// uncovered, it repaints while the run goes on, also inside one large file;
// closed with Alt+F4, it ends the run at the next safe point and the
// program ends. The run is held
// at a chosen moment through HeldForm (GuiSupport.h), the window's own
// handling of its events running all the while.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "../RunSupport.h"
#include "WindowManagerView.h"
#include "app/CloseDuringRun.h"
#include "app/qt/ProgressBar.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::FsPath;
using test::HeldForm;
using test::TempDir;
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

// What the screen shows there once two readings in a row agree, the mouse
// off the window (no hover).
QImage SettledScreen(const HeldForm &form, const QRect &part) {
  test::Run(QStringLiteral("xdotool"), {"mousemove", "0", "0"});
  QImage before;
  EXPECT_TRUE(WaitUntil([&] {
    const QImage now = OnScreen(form, part);
    return std::exchange(before, now) == now;
  }));
  return before;
}

// A window of another kind, all magenta, over the part, once shown.
class Cover : public QWidget {
 public:
  explicit Cover(const QRect &part)
      : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint) {
    QPalette magenta;
    magenta.setColor(QPalette::Window, Qt::magenta);
    setPalette(magenta);
    setAutoFillBackground(true);
    setGeometry(part.adjusted(-8, -8, 8, 8));
  }
  // Whether the screen shows it over the part.
  static bool Over(const HeldForm &form, const QRect &part) {
    const QImage shown = OnScreen(form, part);
    return shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::magenta);
  }
};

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
  const QRect part = StillPart(form);
  const QImage before = SettledScreen(form, part);

  // A window of another kind over the part, then gone again.
  Cover cover(part);
  const auto covered = [&] { return Cover::Over(form, part); };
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

// One large file, read for seconds: a 1 GiB .seq file of the shortest
// lines. While it is read, the window, uncovered, repaints; closed with
// Alt+F4 a second in, it ends the run inside the file, and the program ends
// within a second, the earlier result kept and no work file left.
TEST(RunAlive, InsideOneLargeFileTheWindowRepaintsAndAClosedWindowEndsWithinASecond) {
  TempDir dir;
  {
    std::ofstream big(FsPath(dir / "big.seq"), std::ios::binary);
    std::string block;
    for (int i = 0; i < (1 << 19); ++i) block += "A\n";
    for (int i = 0; i < 1024; ++i)
      big.write(block.data(), static_cast<std::streamsize>(block.size()));
    ASSERT_TRUE(big.good());
  }
  dir.Write("out.fasta", test::kEarlierResult);
  HeldForm form;  // held nowhere: every turn is the window's own
  ShowSettled(form);
  ASSERT_TRUE(WaitUntil([&] { return test::InputFocus() == form.winId(); }));
  {
    test::PickerAnswers picker({dir.path()});
    form.Button1->click();
  }
  form.Edit1->setText("out");
  const QRect part = StillPart(form);
  const QImage before = SettledScreen(form, part);

  // From the press on, every 20 ms, as the run gives the window its turns:
  // cover the part, uncover it, see it painted again; then, a second in,
  // Alt+F4.
  Cover cover(part);
  enum { Covering, Uncovering, Repainted, Closed } step = Covering;
  QElapsedTimer sincePress, sinceClose;
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, [&] {
    switch (step) {
      case Covering:
        if (!cover.isVisible()) cover.show();
        if (Cover::Over(form, part)) {
          cover.hide();
          step = Uncovering;
        }
        break;
      case Uncovering:
        if (OnScreen(form, part) == before) step = Repainted;
        break;
      case Repainted:
        if (sincePress.elapsed() < 1000) break;
        sinceClose.start();
        test::Xdotool({"key", "alt+F4"});
        step = Closed;
        break;
      case Closed:
        break;
    }
  });
  BoxRecorder boxes;
  QTimer::singleShot(0, [&] {
    sincePress.start();
    steps.start(20);
  });
  EXPECT_EQ(test::PressFastaInTheLoop(form), 0) << "the program did not end";
  steps.stop();

  ASSERT_EQ(step, Closed) << "the window was not repainted while the file was read";
  EXPECT_LT(sinceClose.elapsed(), 1000) << "the program ended " << sinceClose.elapsed()
                                        << " ms after the close";
  EXPECT_TRUE(boxes.Boxes().empty()) << "the run ended before the close";
  EXPECT_EQ(ReadBytes(dir / "out.fasta"), test::kEarlierResult);
  const std::filesystem::directory_iterator entries(FsPath(dir.path()));
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 2) << "a work file was left";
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
    EXPECT_EQ(plate.WorkFiles(), 0);
    if (duringDeletion) {
      EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
      EXPECT_EQ(plate.Remaining(), 2) << "stopped after the file in hand";
      EXPECT_EQ(boxes.Texts().join('|').toStdString(), CleanUpStoppedText(2)) << "no question";
    } else {
      EXPECT_TRUE(boxes.Boxes().empty()) << "no question, no message";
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
