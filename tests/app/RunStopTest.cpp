// The window during a run: closed, it ends the run at the next safe point
// with the data as a failure leaves it, then the program ends; the user's
// input given meanwhile is dropped. The run is held at a chosen moment
// through HeldForm (GuiSupport.h); the close comes as the system sends it,
// queued until the window looks at its events.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/ProgressBar.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::Exists;
using test::HeldForm;
using test::PickerAnswers;
using test::ReadBytes;
using test::TempDir;

constexpr int kLoopStillRunning = 99;
const std::vector<std::string> kSeqs = {"a.seq", "b.seq", "c.seq", "sub/d.seq"};
constexpr char kEarlier[] = "an earlier result";
constexpr char kResult[] = ">a.seq\r\nA\r\n>b.seq\r\nC\r\n>c.seq\r\nG\r\n";

struct Plate {
  TempDir dir;
  Plate() {
    dir.Write("a.seq", "A");
    dir.Write("b.seq", "C");
    dir.Write("c.seq", "G");
    dir.Write("sub/d.seq", "T");
    dir.Write("out.fasta", kEarlier);
  }
  long Remaining() const {
    return std::count_if(kSeqs.begin(), kSeqs.end(),
                         [&](const std::string &seq) { return Exists(dir / seq); });
  }
  // Hidden entries of the folder: a work file left behind.
  long WorkFiles() const {
    const std::filesystem::directory_iterator entries(dir.path());
    return std::count_if(begin(entries), end(entries), [](const auto &entry) {
      return entry.path().filename().string().starts_with(".");
    });
  }
};

// The folder loaded and the result name typed, as the user does before FASTA.
void Prepare(HeldForm &form, const Plate &plate, bool deleteOption) {
  EXPECT_TRUE(test::ShowActive(&form));
  PickerAnswers picker({plate.dir.path()});
  form.Button1->click();
  form.Edit1->setText("out");
  form.CheckBox1->setChecked(deleteOption);
}

// Presses FASTA from inside the program's message loop, which ends once the
// window has closed (or at the deadline, with kLoopStillRunning).
int PressFastaInTheLoop(HeldForm &form) {
  QTimer::singleShot(0, form.Button5, &QPushButton::click);
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [] { QApplication::exit(kLoopStillRunning); });
  deadline.start(test::kDeadlineMs);
  return QApplication::exec();
}

TEST(RunStop, AWindowClosedDuringARunEndsItAtTheNextSafePointAndThenTheProgram) {
  const struct {
    const char *how;
    std::function<void(HeldForm &)> close;
  } closes[] = {
      // The close box, Alt+F4 and the window manager all reach the window
      // as this event.
      {"close box", [](HeldForm &form) {
         QCoreApplication::postEvent(form.windowHandle(), new QCloseEvent);
       }},
      // The session's end asks the application to quit.
      {"logout", [](HeldForm &) { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }},
  };
  for (const auto &close : closes) {
    for (const bool duringDeletion : {false, true}) {
      SCOPED_TRACE(std::string(close.how) + (duringDeletion ? " during the deletion" : " while writing"));
      Plate plate;
      HeldForm form;
      Prepare(form, plate, duringDeletion);
      BoxRecorder boxes;
      bool asked = false;
      // At the second record, or once two files have been deleted.
      form.hold = [&] {
        const bool moment = duringDeletion ? form.Memo1->toPlainText().contains("Waiting for delete") &&
                                                 plate.Remaining() == 2
                                           : form.pg->Position() == 2;
        if (moment && !asked) {
          asked = true;
          close.close(form);
        }
        return asked;
      };

      EXPECT_EQ(PressFastaInTheLoop(form), 0) << "the program did not end";
      EXPECT_TRUE(asked);
      EXPECT_TRUE(boxes.Boxes().empty()) << "no question, no message";
      EXPECT_FALSE(form.isVisible());
      EXPECT_EQ(unit1::SeqFileList(), nullptr);  // FormClose ran
      EXPECT_EQ(plate.WorkFiles(), 0);
      if (duringDeletion) {
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), kResult);
        EXPECT_EQ(plate.Remaining(), 2) << "stopped after the file in hand";
        EXPECT_TRUE(form.Memo1->toPlainText().endsWith(
            "The clean-up was stopped: the .seq files it had not deleted yet were kept."));
      } else {
        EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), kEarlier);
        EXPECT_EQ(plate.Remaining(), 4);
      }
    }
  }
}

// A key typed into the result name and a click on EXIT during the run:
// neither acts, then or after, and the run goes on to its end.
TEST(RunStop, TheUsersInputDuringARunIsDropped) {
  Plate plate;
  HeldForm form;
  Prepare(form, plate, false);
  BoxRecorder boxes;
  bool sent = false;
  form.hold = [&] {
    if (form.pg->Position() == 2 && !sent) {
      sent = true;
      QCoreApplication::postEvent(
          form.Edit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
      const QPointF middle = QRectF(form.Button6->rect()).center();
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            form.Button6, new QMouseEvent(type, middle, form.Button6->mapToGlobal(middle),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      }
      return true;  // once more, for the window to see them
    }
    return false;
  };
  form.Button5->click();
  QApplication::processEvents();

  EXPECT_TRUE(sent);
  EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  EXPECT_EQ(ReadBytes(plate.dir / "out.fasta"), kResult);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Edit1->text(), "out");
}

}  // namespace
}  // namespace tw
