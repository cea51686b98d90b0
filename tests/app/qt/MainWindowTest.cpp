// The main window as it starts: its controls, their places, fonts and tab
// order, the window's size and place, its skin.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/LayoutFont.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/SkinData.h"
#include "app/qt/Unit1.h"
#include "app/qt/Utf8.h"

namespace tw {
namespace {

using test::ShowActive;
using test::WaitUntil;

// Expected geometry of one control, found by its objectName; box is x, y, width, height in the
// parent's coordinates.
struct Layout {
  const char *name;
  QRect box;
};

// Every control, with its place and size in the client area.
const Layout kLayout[] = {
    {"Label4", {19, 8, 84, 55}},      {"Label5", {110, 8, 363, 55}},
    {"Button1", {486, 25, 54, 25}},   {"Label1", {19, 78, 134, 16}},
    {"Edit1", {168, 76, 305, 21}},    {"pg", {19, 111, 521, 11}},
    {"CheckBox1", {19, 141, 241, 17}}, {"Button5", {389, 137, 54, 25}},
    {"Button6", {485, 137, 54, 25}},  {"Memo1", {19, 178, 521, 89}},
};

// findChild searches all descendants by object name and returns null when none matches. Only the
// first test asserts non-null; the later tests dereference the result directly.
QWidget *Control(TForm1 &form, const char *name) {
  return form.findChild<QWidget *>(QString::fromLatin1(name));
}

TEST(MainWindow, StartsCentredEmptyWithLoadFocused) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));

  EXPECT_EQ(form.windowTitle(), "TIDEWELL");
  // The expected size is derived from an outer size of 567x341 through ClientSizeForOuter, not
  // fixed as a client size.
  EXPECT_EQ(form.size(), ClientSizeForOuter({567, 341}));
  // A tolerance of 2 pixels, summed over both axes, allows for rounding when the free space is
  // odd.
  EXPECT_LE((form.frameGeometry().center() - ScreenArea(&form).center()).manhattanLength(), 2);

  EXPECT_EQ(form.Label4->text(), "Load  your sequence folder here...");
  EXPECT_EQ(form.Label5->text(), "");
  EXPECT_EQ(form.Label1->text(), "Result Name");
  EXPECT_EQ(form.Button1->text(), "LOAD...");
  EXPECT_EQ(form.Button5->text(), "FASTA");
  EXPECT_EQ(form.Button6->text(), "EXIT");
  EXPECT_EQ(form.CheckBox1->text(), "Please delete my .seq files after this process");
  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_EQ(form.Memo1->toPlainText(), "");
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.pg->Position(), 0);
  EXPECT_EQ(form.pg->Min(), 0);
  EXPECT_EQ(form.pg->Max(), 100);
  EXPECT_EQ(form.pg->value(), 0);  // drawn empty, not in Qt's "no value" state
  EXPECT_EQ(unit1::SeqFolder(), "");
  ASSERT_NE(unit1::SeqFileList(), nullptr);
  EXPECT_TRUE(unit1::SeqFileList()->empty());
  EXPECT_EQ(QApplication::focusWidget(), form.Button1);

  for (const Layout &control : kLayout) {
    QWidget *widget = Control(form, control.name);
    ASSERT_NE(widget, nullptr) << control.name;
    EXPECT_EQ(widget->geometry(), control.box) << control.name;
  }
  EXPECT_EQ(form.MainMenu1->objectName(), "MainMenu1");
  // A single top-level action with no menu: clicking it triggers it at once, with no drop-down in
  // between.
  ASSERT_EQ(form.MainMenu1->actions().size(), 1);
  EXPECT_EQ(form.MainMenu1->actions()[0], form.Refseq1);
  EXPECT_EQ(form.Refseq1->objectName(), "Refseq1");
  EXPECT_EQ(form.Refseq1->text(), "ABOUT ORVAN FREE SOFTWARE");
  EXPECT_EQ(form.Refseq1->menu(), nullptr);
  EXPECT_TRUE(form.Refseq1->shortcut().isEmpty());
}

TEST(MainWindow, TabVisitsTheControlsInOrderAndNeverTheProgressBar) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  form.Memo1->setPlainText("typed");  // Tab leaves the log; it types no tab
  // Focus starts on Button1, so the first Tab lands on Button5. The sixth Tab wraps back to
  // Button1, which proves the chain holds exactly these six controls.
  const QStringList expected = {"Button5", "Button6", "Memo1", "Edit1", "CheckBox1", "Button1"};
  QStringList visited;
  for (int i = 0; i < expected.size(); ++i) {
    // Each Tab goes to whatever widget holds the focus, so the sequence follows the real focus
    // chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(form.Memo1->toPlainText(), "typed");
  EXPECT_EQ(form.pg->focusPolicy(), Qt::NoFocus);
  for (QPushButton *button : {form.Button1, form.Button5, form.Button6}) {
    // With no default or auto-default button, Enter inside a field presses none of them.
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
}

TEST(MainWindow, ResizingMovesNothingAndASmallWindowScrolls) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  QScrollArea *scroller = form.ClientScroller();
  // Larger, smaller, then back to the starting size, so the original size is checked again last.
  for (const QSize size : {QSize(900, 700), QSize(300, 200), form.size()}) {
    form.resize(size);
    ASSERT_TRUE(WaitUntil([&] { return form.size() == size; }));
    // A second pass lets the scroll area react to the resize that was just delivered.
    QApplication::processEvents();
    for (const Layout &control : kLayout)
      EXPECT_EQ(Control(form, control.name)->geometry(), control.box)
          << control.name << " at " << size.width() << "x" << size.height();
    // 540 and 300 are the thresholds this test uses. At 900x700 and at the start size neither bar
    // shows; at 300x200 both do.
    const bool small = size.width() < 540 || size.height() < 300;
    EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), small);
    EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), small);
  }
  // The scroll bars reach to the far edges of the controls.
  form.resize(300, 200);
  ASSERT_TRUE(WaitUntil([&] { return form.size() == QSize(300, 200); }));
  QApplication::processEvents();
  const QSize view = scroller->viewport()->size();
  // The content reaches x = 540 (Button1 at 486 plus 54, pg at 19 plus 521) and y = 267 (Memo1 at
  // 178 plus 89). A maximum of extent minus viewport means no margin lies past the far controls.
  EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 540 - view.width());
  EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 267 - view.height());
}

// The captions fit their fixed boxes in the fonts the window ends up with,
// the named face or its substitute.
TEST(MainWindow, CaptionsFitTheirBoxes) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  // A size hint within the width means the single-line caption is not clipped.
  for (QWidget *control : {static_cast<QWidget *>(form.Label1), static_cast<QWidget *>(form.Button1),
                           static_cast<QWidget *>(form.Button5), static_cast<QWidget *>(form.Button6),
                           static_cast<QWidget *>(form.CheckBox1)})
    EXPECT_LE(control->sizeHint().width(), control->width()) << control->objectName().toStdString();
  // Label4 may wrap, so its height for its own width must fit within the 55-pixel box.
  EXPECT_LE(form.Label4->heightForWidth(form.Label4->width()), form.Label4->height());
  for (const Layout &control : kLayout) {
    const QFont font = Control(form, control.name)->font();
    // name is a const char*; comparing through string_view compares text, not pointers.
    const bool folderLabel = control.name == std::string_view("Label4") ||
                             control.name == std::string_view("Label5");
    // The two folder labels use 13 px; every other control uses 11 px.
    EXPECT_EQ(font.pixelSize(), folderLabel ? 13 : 11) << control.name;
    EXPECT_EQ(font.family(), kLayoutFontFamily) << control.name;
  }
  EXPECT_EQ(form.MainMenu1->font().pixelSize(), 11);
  EXPECT_NEAR(AverageLetterWidth(LayoutFont(11)), 6.0, 0.5);
}

// The log keeps its size and shows long lines whole: wrapped at its right
// edge, a path without blanks too, and without scroll bars.
TEST(MainWindow, TheLogWrapsLongLinesWithoutScrollBars) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  // A short sentence, a long one with blanks, and two paths without blanks, the second longer than
  // the first.
  const QStringList lines = {
      "Building your fasta files...",
      "3 .seq files were kept: 2 changed since they were read, 1 arrived during the run, "
      "and none of them was deleted with the others",
      "/data/sequencing/2024-05-17/plate-0417/exports/for-the-lab/final/A01_sample-0417.seq",
      "/data/sequencing/2024-05-17/plate-0417/exports/for-the-lab/final/subfolder-of-the-plate/"
      "and-one-more/B02_sample-0417.seq",
  };
  // AppendLog takes UTF-8 bytes, and each call becomes one block, hence the join on newlines
  // below.
  for (const QString &line : lines) form.AppendLog(ToUtf8(line));
  QApplication::processEvents();

  QPlainTextEdit &log = *form.Memo1;
  EXPECT_EQ(log.geometry(), QRect(19, 178, 521, 89));
  EXPECT_EQ(log.toPlainText(), lines.join('\n'));
  EXPECT_FALSE(log.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(log.verticalScrollBar()->isVisible());
  EXPECT_EQ(log.horizontalScrollBar()->maximum(), 0);  // nothing reaches past the edge
  // The viewport width is the width the text wraps at.
  const int width = log.viewport()->width();
  for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i)
      EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << block.text().toStdString();
    // A block must wrap exactly when its unbroken width exceeds the viewport. The first line stays
    // whole, and the paths must still break even though they contain no blanks.
    const bool wider = log.fontMetrics().horizontalAdvance(block.text()) > width;
    EXPECT_EQ(layout->lineCount() > 1, wider) << block.text().toStdString();
  }
}

TEST(MainWindow, TextFieldsHoldTheirInputMethodName) {
  TForm1 form;
  for (QWidget *field : {static_cast<QWidget *>(form.Edit1), static_cast<QWidget *>(form.Memo1)})
    EXPECT_FALSE(field->property("ImeName").toString().isEmpty());
  // Both fields must hold the same non-empty name.
  EXPECT_EQ(form.Edit1->property("ImeName"), form.Memo1->property("ImeName"));
}

TEST(MainWindow, IsSkinnedBySkinData1) {
  TForm1 form;
  const TSkinData &skin = *form.SkinData1;
  EXPECT_TRUE(skin.Active);
  EXPECT_EQ(skin.DisableTag, 99);
  EXPECT_EQ(skin.SkinFormtype, TSkinData::sfMainform);
  EXPECT_EQ(form.Button5->styleSheet(), skin.Section("xcButton"));
  EXPECT_EQ(form.Edit1->styleSheet(), skin.Section("xcEdit"));
  EXPECT_EQ(form.Memo1->styleSheet(), skin.Section("xcEdit"));
  EXPECT_EQ(form.pg->styleSheet(), skin.Section("xcProgress"));
  EXPECT_EQ(form.CheckBox1->styleSheet(), skin.Section("xcCheckBox"));
  EXPECT_EQ(form.MainMenu1->styleSheet(), skin.Section("xcMainMenu"));
  EXPECT_EQ(form.styleSheet(), skin.Section("form"));
  // Label5 alone gets no style sheet from the skin.
  EXPECT_EQ(form.Label5->styleSheet(), "");
}

}  // namespace
}  // namespace tw
