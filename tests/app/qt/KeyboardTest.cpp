// The main window from the keyboard: the buttons take Space and Enter while
// they have the focus, and the focus survives the About dialog.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/Program.h"
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::PickerAnswers;
using test::ShowActive;
using test::WaitUntil;
using test::WhenModalOpens;

struct Key {
  const char *name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

const Key kPressKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
};

// Each button, pressed with each key while it has the focus, runs its own
// handler: LOAD... asks the folder picker, FASTA refuses the empty result
// name with its box, EXIT closes the window.
TEST(Keyboard, TheFocusedButtonTakesSpaceReturnAndKeypadEnter) {
  const struct {
    const char *button;
    TButton *TForm1::*control;
    int picks;
    QStringList boxes;
    bool closes;
  } buttons[] = {
      {"LOAD...", &TForm1::Button1, 1, {}, false},
      {"FASTA", &TForm1::Button5, 0, {"Please input the savefile name!"}, false},
      {"EXIT", &TForm1::Button6, 0, {}, true},
  };
  for (const auto &b : buttons) {
    for (const Key &k : kPressKeys) {
      SCOPED_TRACE(std::string(b.button) + " by " + k.name);
      TForm1 form;
      ASSERT_TRUE(ShowActive(&form));
      QPushButton *button = form.*b.control;
      button->setFocus();
      ASSERT_TRUE(WaitUntil([&] { return button->hasFocus(); }));
      PickerAnswers picker({std::nullopt});
      BoxRecorder boxes;
      QTest::keyClick(button, k.key, k.modifiers);
      EXPECT_EQ(picker.Requests().size(), static_cast<std::size_t>(b.picks));
      EXPECT_EQ(boxes.Texts(), b.boxes);
      EXPECT_EQ(form.isVisible(), !b.closes);
      EXPECT_EQ(unit1::SeqFileList() == nullptr, b.closes);  // FormClose ran
    }
  }
}

TEST(Keyboard, EnterInTheResultNameOrTheLogPressesNoButton) {
  for (const Key &k : {kPressKeys[0], kPressKeys[1]}) {
    SCOPED_TRACE(k.name);
    TForm1 form;
    ASSERT_TRUE(ShowActive(&form));
    PickerAnswers picker({});
    BoxRecorder boxes;

    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, "plate");
    QTest::keyClick(form.Edit1, k.key, k.modifiers);
    EXPECT_EQ(form.Edit1->text(), "plate");
    EXPECT_TRUE(form.Edit1->hasFocus());

    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, "note");
    QTest::keyClick(form.Memo1, k.key, k.modifiers);
    QTest::keyClicks(form.Memo1, "more");
    EXPECT_EQ(form.Memo1->toPlainText(), "note\nmore");
    EXPECT_TRUE(form.Memo1->hasFocus());

    EXPECT_TRUE(picker.Requests().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(form.isVisible());
  }
}

// After the About dialog, the control that had the focus has it again,
// whether the dialog was opened with the mouse or with Alt and Enter on the
// menu bar, and closed with a click or from its title bar (Alt+F4).
TEST(Keyboard, TheFocusComesBackAfterTheAboutDialog) {
  const struct {
    const char *how;
    std::function<void(TForm1 &)> open;
  } openers[] = {
      {"mouse",
       [](TForm1 &form) {
         QTest::mouseClick(form.MainMenu1, Qt::LeftButton, {},
                           form.MainMenu1->actionGeometry(form.Refseq1).center());
       }},
      {"Alt, Enter",
       [](TForm1 &form) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
         ASSERT_TRUE(WaitUntil([&] { return form.MainMenu1->hasFocus(); }));
         QTest::keyClick(form.MainMenu1, Qt::Key_Return);
       }},
  };
  const struct {
    const char *how;
    std::function<void(Tfrmabout *)> close;
  } closers[] = {
      {"a click", [](Tfrmabout *d) { QTest::mouseClick(d->Label2, Qt::LeftButton); }},
      {"Alt+F4", [](Tfrmabout *d) { d->windowHandle()->close(); }},
  };
  for (const auto &opener : openers) {
    for (const auto &closer : closers) {
      SCOPED_TRACE(std::string("opened by ") + opener.how + ", closed by " + closer.how);
      Program program;
      TForm1 &form = program.Form1();
      ASSERT_TRUE(ShowActive(&form));
      form.Edit1->setFocus();
      ASSERT_TRUE(WaitUntil([&] { return form.Edit1->hasFocus(); }));

      const test::ModalVisit about = WhenModalOpens<Tfrmabout>(closer.close);
      opener.open(form);
      ASSERT_TRUE(WaitUntil([&] { return about.Done(); }));

      EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == form.Edit1; }))
          << "the focus is on "
          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                          : "nothing");
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      QTest::keyClicks(QApplication::focusWidget(), "x");
      EXPECT_EQ(form.Edit1->text(), "x");
    }
  }
}

}  // namespace
}  // namespace tw
