// The window and its boxes as assistive technologies (a screen reader) see
// them, through Qt's accessibility interfaces, which its AT-SPI bridge
// hands on as they are. (The alert a box announces as it is shown reaches
// only an active bridge: the desktop tests hear it over AT-SPI.)
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/AppTitle.h"
#include "app/qt/BoxDialog.h"
#include "app/FolderCaption.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/Unit1.h"
#include "app/qt/Utf8.h"

namespace tw {
namespace {

using test::WhenModalOpens;

QAccessibleInterface *Accessible(QObject *object) {
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
  return accessible;
}

TEST(Accessibility, TheControlsWithoutACaptionHaveNames) {
  TForm1 form;
  ASSERT_TRUE(test::ShowActive(&form));
  const std::string folder = "/data/sequencing/2024-05-17/plate-0417/exports/for-the-lab";
  test::PickerAnswers picker({folder});
  form.Button1->click();

  const struct {
    QWidget *control;
    QAccessible::Role role;
    QString name;
  } cases[] = {
      {form.Edit1, QAccessible::EditableText, "Result Name"},
      {form.Memo1, QAccessible::EditableText, "Log"},
      {form.pg, QAccessible::ProgressBar, "Progress"},
      {form.Label5, QAccessible::StaticText, "Sequence folder"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    QAccessibleInterface *accessible = Accessible(c.control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
  }
  EXPECT_EQ(form.Label1->buddy(), form.Edit1);
  // The folder whole, where the display breaks it.
  EXPECT_NE(form.Label5->text(), FromUtf8(folder));
  EXPECT_EQ(Accessible(form.Label5)->text(QAccessible::Description), FromUtf8(folder));
}

TEST(Accessibility, MessageBoxesAndTheErrorBoxAreAlertsWithTheirText) {
  for (const BoxKind kind : {BoxKind::Message, BoxKind::Error}) {
    const QString text = kind == BoxKind::Message ? "Done!!!" : "File access denied.";
    SCOPED_TRACE(text.toStdString());
    const test::ModalVisit visit = WhenModalOpens<BoxDialog>([&](BoxDialog *box) {
      QAccessibleInterface *accessible = Accessible(box);
      if (accessible != nullptr) {
        EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
        EXPECT_EQ(accessible->text(QAccessible::Name), ApplicationTitle());
        EXPECT_EQ(accessible->text(QAccessible::Description), text);
      }
      EXPECT_EQ(Accessible(box->textLabel())->text(QAccessible::Name), text);
      box->accept();
    });
    ShowModalBox(kind, text);
    EXPECT_TRUE(visit.Acted());
  }
}

}  // namespace
}  // namespace tw
