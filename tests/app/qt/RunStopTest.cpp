// The window during a run: closed, it ends the run at the next safe point
// with the data as a failure leaves it, then the program ends; the user's
// input given meanwhile is dropped. The run is held at a chosen moment
// through HeldForm (GuiSupport.h); the close comes as the system sends it,
// queued until the window looks at its events.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "RunSupport.h"
#include "app/qt/ProgressBar.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::HeldForm;
using test::ReadBytes;
using test::RunPlate;

TEST(RunStop, AWindowClosedDuringARunEndsItAtTheNextSafePointAndThenTheProgram) {
  const struct {
    const char *how;
    std::function<void(HeldForm &)> close;
  } closes[] = {
      // The close box, Alt+F4 and the window manager all reach the window
      // as this event.
      {"close box",
       [](HeldForm &form) { QCoreApplication::postEvent(form.windowHandle(), new QCloseEvent); }},
      // The session's end asks the application to quit.
      {"logout", [](HeldForm &) { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }},
  };
  for (const auto &close : closes) {
    for (const bool duringDeletion : {false, true}) {
      SCOPED_TRACE(std::string(close.how) +
                   (duringDeletion ? " during the deletion" : " while writing"));
      RunPlate plate;
      HeldForm form;
      ASSERT_TRUE(test::ShowActive(&form));
      PrepareRun(form, plate, duringDeletion);
      BoxRecorder boxes;
      bool asked = false;
      CloseAtTheMoment(form, plate, duringDeletion, [&] { close.close(form); }, asked);

      EXPECT_EQ(PressFastaInTheLoop(form), 0) << "the program did not end";
      EXPECT_TRUE(asked);
      EXPECT_TRUE(boxes.Boxes().empty()) << "no question, no message";
      EXPECT_FALSE(form.isVisible());
      EXPECT_EQ(unit1::SeqFileList(), nullptr);  // FormClose ran
      EXPECT_EQ(plate.WorkFiles(), 0);
      if (duringDeletion) {
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
        EXPECT_EQ(plate.Remaining(), 2) << "stopped after the file in hand";
        EXPECT_TRUE(form.Memo1->toPlainText().endsWith(test::kCleanUpStopped));
      } else {
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kEarlierResult);
        EXPECT_EQ(plate.Remaining(), 4);
      }
    }
  }
}

// A key typed into the result name and a click on EXIT during the run:
// neither acts, then or after, and the run goes on to its end.
TEST(RunStop, TheUsersInputDuringARunIsDropped) {
  RunPlate plate;
  HeldForm form;
  ASSERT_TRUE(test::ShowActive(&form));
  PrepareRun(form, plate, false);
  BoxRecorder boxes;
  bool sent = false;
  form.hold = [&] {
    if (form.pg->Position() != 2 || sent) return false;
    sent = true;
    QCoreApplication::postEvent(form.Edit1,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    const QPointF middle = QRectF(form.Button6->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QCoreApplication::postEvent(
          form.Button6, new QMouseEvent(type, middle, form.Button6->mapToGlobal(middle),
                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
    return true;  // once more, for the window to see them
  };
  form.Button5->click();
  QApplication::processEvents();

  EXPECT_TRUE(sent);
  EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Edit1->text(), "out");
}

}  // namespace
}  // namespace tw
