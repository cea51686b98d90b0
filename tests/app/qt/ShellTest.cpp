// The application shell: the title rule, the failure handler and its error
// box, and the modal boxes as the user gets them.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/shared/Cases.h"
#include "app/qt/AppTitle.h"
#include "app/qt/BoxDialog.h"
#include "app/qt/FailureHandler.h"
#include "app/qt/ModalBox.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/Utf8.h"
#include "fasta/Failures.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::WhenModalOpens;

TEST(AppTitle, FormedFromTheProgramFileName) {
  for (const test::TitleCase &c : test::kTitleCases)
    EXPECT_EQ(TitleFromProgramPath(FromUtf8(c.path)), FromUtf8(c.title)) << c.path;
}

TEST(FailureHandler, ShowsEachFailureInTheErrorBoxAndNothingForTheSilentStop) {
  for (const test::FailureCase &c : test::kFailureCases) {
    BoxRecorder boxes;
    bool resumed = false;
    RunHandler([&] {
      if (c.raise) c.raise();
      resumed = true;
    });
    EXPECT_EQ(resumed, c.raise == nullptr);
    QStringList shown;
    for (const std::string &text : c.shown) shown << FromUtf8(text);
    EXPECT_EQ(boxes.Texts(), shown);
    for (const BoxRequest &box : boxes.Boxes()) {
      EXPECT_EQ(box.kind, BoxKind::Error);
      EXPECT_EQ(box.caption, ApplicationTitle());
    }
  }
}

// An exception that an event handler lets escape, past every RunHandler,
// is caught by the application object and shown, not a crash.
TEST(FailureHandler, CatchesWhatEscapesAnEventHandler) {
  struct Throwing : QObject {
    bool event(QEvent *) override { throw std::runtime_error("Escaped"); }
  } throwing;
  BoxRecorder boxes;
  QEvent event(QEvent::User);
  QApplication::sendEvent(&throwing, &event);
  EXPECT_EQ(boxes.Texts(), QStringList{"Escaped."});
}

// The boxes as Qt shows them: inspected from inside their event loop, then
// dismissed with Esc or Enter, each of which the OK button answers.
TEST(ModalBox, ShowsTheTextCaptionedAndCentredWithOneOkButton) {
  const QString longText = QString("Building your fasta files... ").repeated(40).trimmed();
  const struct {
    BoxKind kind;
    QString text;
    Qt::Key dismiss;
  } cases[] = {
      {BoxKind::Message, "Done!!!", Qt::Key_Escape},
      {BoxKind::Error, "File access denied.", Qt::Key_Return},
      {BoxKind::Message, longText, Qt::Key_Return},
  };
  for (const auto &c : cases) {
    const test::ModalVisit visit = WhenModalOpens<BoxDialog>([&](BoxDialog *box) {
      EXPECT_EQ(box->windowTitle(), ApplicationTitle());
      EXPECT_EQ(box->textLabel()->text(), c.text);
      EXPECT_EQ(box->iconLabel() != nullptr, c.kind == BoxKind::Error);
      EXPECT_TRUE(box->textLabel()->wordWrap());
      EXPECT_LE(box->textLabel()->width(), BoxDialog::TextWidthLimit(box));
      EXPECT_LE(box->textLabel()->heightForWidth(box->textLabel()->width()),
                box->textLabel()->height());  // all of the text, wrapped
      const auto buttons = box->findChildren<QPushButton *>();
      ASSERT_EQ(buttons.size(), 1);
      EXPECT_EQ(buttons[0]->text(), "OK");
      EXPECT_TRUE(buttons[0]->isDefault());
      // The proportions: margins around the contents, the button 75 x 23
      // and centred, room for the caption beside the title bar's buttons.
      const QRect text = box->textLabel()->geometry();
      const QRect ok = buttons[0]->geometry();
      EXPECT_EQ(ok.size(), QSize(75, 23));
      EXPECT_LE(std::abs(ok.center().x() - box->rect().center().x()), 1);
      EXPECT_GE(text.left(), 12);
      EXPECT_GE(text.top(), 12);
      EXPECT_GE(ok.top() - text.bottom(), 12);
      EXPECT_LE(ok.bottom(), box->height() - 12);
      EXPECT_LE(text.right(), box->width() - 12);
      if (QLabel *icon = box->iconLabel()) {
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_GE(icon->geometry().left(), 12);
        EXPECT_GE(text.left(), icon->geometry().right() + 8);
      }
      // The caption in a bold face, then the icon and three buttons of a
      // title bar 20 high.
      QFont title = box->font();
      title.setBold(true);
      EXPECT_GE(box->frameGeometry().width(),
                QFontMetrics(title).horizontalAdvance(box->windowTitle()) + 4 * 20);
      EXPECT_LE((box->frameGeometry().center() - ScreenArea(box).center()).manhattanLength(), 2);
      QTest::keyClick(box, c.dismiss);
    });
    ShowModalBox(c.kind, c.text);
    EXPECT_TRUE(visit.Acted());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
}  // namespace tw
