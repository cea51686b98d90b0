// The window during a run: closed, it ends the run at the next safe point
// with the data as a failure leaves it, says what a stopped clean-up kept,
// then the program ends; the user's input given meanwhile is dropped. The
// run is held at a chosen moment through HeldForm (GuiSupport.h); the close
// comes as the system sends it, queued until the window looks at its
// events.
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "RunSupport.h"
#include "app/CloseDuringRun.h"
#include "app/qt/AppTitle.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/Utf8.h"
#include "fasta/Failures.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::HeldForm;
using test::ReadBytes;
using test::RunPlate;

// What a close that stopped the clean-up shows: one box, no question, with
// the warning icon and the count, while the window is still there.
void ExpectCleanUpStoppedBox(const BoxRecorder &boxes, std::size_t kept, bool shownBeforeTheEnd) {
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].kind, BoxKind::Warning);
  EXPECT_EQ(boxes.Boxes()[0].caption, ApplicationTitle());
  EXPECT_EQ(boxes.Texts()[0], FromUtf8(CleanUpStoppedText(kept)));
  EXPECT_TRUE(shownBeforeTheEnd);
}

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
      bool shownBeforeTheEnd = false;
      boxes.onBox = [&](const BoxRequest &) { shownBeforeTheEnd = form.isVisible(); };
      bool asked = false;
      CloseAtTheMoment(form, plate, duringDeletion, [&] { close.close(form); }, asked);

      EXPECT_EQ(PressFastaInTheLoop(form), 0) << "the program did not end";
      EXPECT_TRUE(asked);
      EXPECT_FALSE(form.isVisible());
      EXPECT_EQ(unit1::SeqFileList(), nullptr);  // FormClose ran
      EXPECT_EQ(plate.WorkFiles(), 0);
      if (duringDeletion) {
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kPlateResult);
        EXPECT_EQ(plate.Remaining(), 2) << "stopped after the file in hand";
        EXPECT_TRUE(form.Memo1->toPlainText().endsWith(test::kCleanUpStopped));
        ExpectCleanUpStoppedBox(boxes, 2, shownBeforeTheEnd);
      } else {
        EXPECT_TRUE(boxes.Boxes().empty()) << "no question, no message";
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kEarlierResult);
        EXPECT_EQ(plate.Remaining(), 4);
      }
    }
  }
}

// However the clean-up is stopped, the window says in its warning box how
// many .seq files it kept, before it closes; a stop while the records are
// written has nothing to tell.
TEST(RunStop, AStoppedCleanUpIsToldInAWarningBoxBeforeTheWindowCloses) {
  const struct {
    std::size_t kept;
    bool duringCleanUp;
  } stops[] = {{270, true}, {1, true}, {0, false}};
  for (const auto &stop : stops) {
    RunPlate plate;
    HeldForm form;
    ASSERT_TRUE(test::ShowActive(&form));
    PrepareRun(form, plate, false);
    BoxRecorder boxes;
    bool visible = false;
    boxes.onBox = [&](const BoxRequest &) { visible = form.isVisible(); };
    form.hold = [&]() -> bool {
      form.close();  // kept: the run goes on to its next safe point
      if (stop.duringCleanUp) throw EStopped(stop.kept);
      throw EStopped();
    };
    EXPECT_EQ(test::PressFastaInTheLoop(form), 0) << "the program did not end";
    if (stop.duringCleanUp) {
      ExpectCleanUpStoppedBox(boxes, stop.kept, visible);
    } else {
      EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), test::kEarlierResult);
  }
}

// A key typed into the result name, a click on EXIT and a folder dropped
// onto the window during the run: none acts, then or after, and the run
// goes on to its end.
TEST(RunStop, TheUsersInputDuringARunIsDropped) {
  RunPlate plate;
  HeldForm form;
  ASSERT_TRUE(test::ShowActive(&form));
  PrepareRun(form, plate, false);
  BoxRecorder boxes;
  bool sent = false;
  test::TempDir other;
  QMimeData folder;
  folder.setUrls({QUrl::fromLocalFile(FromUtf8(other.path()))});
  form.hold = [&] {
    if (form.pg->Position() != 2 || sent) return false;
    sent = true;
    QCoreApplication::postEvent(form.Edit1,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QCoreApplication::postEvent(&form, new QDropEvent(QPointF(10, 10), Qt::CopyAction, &folder,
                                                      Qt::LeftButton, Qt::NoModifier));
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
  EXPECT_EQ(unit1::SeqFolder(), plate.dir.path());
}

}  // namespace
}  // namespace tw
