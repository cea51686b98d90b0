// The build run through the real window: LOAD... answered with a temporary
// folder, a result name typed, FASTA pressed, the boxes answered; and once
// with Qt's own picker, for names beyond ASCII.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/qt/AppTitle.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/Unit1.h"
#include "app/qt/Utf8.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::Exists;
using test::PickerAnswers;
using test::ReadBytes;
using test::ShowActive;
using test::TempDir;
using test::WhenModalOpens;
using test::WriteBytes;

// The form is shown and made active on construction, and a failure there is reported without
// aborting. The helpers act on the form as a user would.
struct Window {
  TForm1 form;
  Window() { EXPECT_TRUE(ShowActive(&form)); }

  // The picker answer is scoped to this call, so only this one click on LOAD... gets folder.
  void Load(const std::string &folder) {
    PickerAnswers picker({folder});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  }
  void Type(const QString &resultName) {
    // Focus comes first so the key clicks edit Edit1 as typing would. An empty name sends no keys
    // at all.
    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, resultName);
  }
  void PressFasta() { QTest::mouseClick(form.Button5, Qt::LeftButton); }
  // Splitting an empty string would give one empty line, so an empty memo yields an empty list
  // instead.
  QStringList Log() const {
    const QString text = form.Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
};

TEST(BuildRunWindow, WritesTheFastaFileAndReportsOnTheWindow) {
  for (const bool deleteOption : {false, true}) {
    SCOPED_TRACE(deleteOption ? "with the delete option" : "without the delete option");
    TempDir dir;
    // b.seq is written first but sorts after a.seq. Its CRLF and empty line pass through
    // unchanged, while a.seq gets CRLF line ends and a final CRLF. sub/c.seq and notes.txt are
    // never read into the FASTA.
    dir.Write("b.seq", "TT\r\n\r\n");
    dir.Write("a.seq", "ACGT\nGG");
    dir.Write("sub/c.seq", "C");
    dir.Write("notes.txt", "n");
    const std::string fasta = ">a.seq\r\nACGT\r\nGG\r\n>b.seq\r\nTT\r\n\r\n";
    // The memo's "typed by the user" line is missing from the expected log, so the run replaces
    // whatever the memo held.
    QStringList log = {"Building your fasta files..."};
    if (deleteOption) {
      // Three files are deleted: a.seq, b.seq and sub/c.seq, the last of which was never part of
      // any FASTA.
      log << "Waiting for delete seq files......"
          << "Deleted 3 .seq files; 1 of them in a subfolder, in no FASTA.";
    }

    Window window;
    window.Load(dir.path());
    window.Type("plate");
    window.form.CheckBox1->setChecked(deleteOption);
    window.form.Memo1->appendPlainText("typed by the user");

    BoxRecorder boxes;
    // onBox runs while "Done!!!" is up, so the file, the log and the bar must already be final at
    // that moment.
    boxes.onBox = [&](const BoxRequest &) {
      // As "Done!!!" shows: the file complete, the log and bar final.
      EXPECT_EQ(ReadBytes(dir / "plate.fasta"), fasta);
      EXPECT_EQ(window.Log(), log);
      EXPECT_EQ(window.form.pg->Position(), 2);
    };
    window.PressFasta();

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].kind, BoxKind::Message);
    EXPECT_EQ(boxes.Boxes()[0].caption, ApplicationTitle());
    EXPECT_EQ(boxes.Boxes()[0].text, "Done!!!");
    EXPECT_EQ(window.form.pg->Min(), 0);
    EXPECT_EQ(window.form.pg->Max(), 2);
    EXPECT_EQ(window.form.pg->Position(), 2);
    // value() equal to maximum() means Qt's own widget draws the bar full, not just the stored
    // Position.
    EXPECT_EQ(window.form.pg->value(), window.form.pg->maximum());  // drawn full
    // The list holds only the top-level .seq files, sorted by name.
    EXPECT_EQ(*unit1::SeqFileList(), (StringList{"a.seq", "b.seq"}));
    EXPECT_EQ(ReadBytes(dir / "plate.fasta"), fasta);
    // With the delete option, every .seq file goes, including the one in the subfolder. notes.txt
    // always stays.
    for (const char *seq : {"a.seq", "b.seq", "sub/c.seq"})
      EXPECT_EQ(Exists(dir / seq), !deleteOption) << seq;
    EXPECT_TRUE(Exists(dir / "notes.txt"));
    EXPECT_EQ(window.form.Edit1->text(), "plate");  // the window keeps its inputs
  }
}

TEST(BuildRunWindow, ARefusedRunChangesNothing) {
  // An empty result name is reported first, even when a folder was chosen. A missing folder is
  // reported only once a name is given.
  const struct {
    const char *resultName;
    bool folderChosen;
    const char *message;
  } cases[] = {
      {"", false, "Please input the savefile name!"},
      {"", true, "Please input the savefile name!"},
      {"plate", false, "Please load your folder!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    dir.Write("a.seq", "A");
    Window window;
    if (c.folderChosen) window.Load(dir.path());
    window.Type(c.resultName);
    window.form.Memo1->setPlainText("typed by the user");
    // The bar at 3 of 7, the memo text and the file list are all set up front so that a refused
    // run can be shown to leave each of them as it was.
    ProgressRange shown;
    shown.SetMax(7);
    shown.SetPosition(3);
    window.form.pg->Show(shown);
    unit1::SeqFileList()->assign({"kept.seq"});

    BoxRecorder boxes;
    window.PressFasta();

    EXPECT_EQ(boxes.Texts(), QStringList{c.message});
    EXPECT_EQ(boxes.Boxes()[0].kind, BoxKind::Message);
    EXPECT_EQ(window.form.Memo1->toPlainText(), "typed by the user");
    EXPECT_EQ(window.form.pg->Position(), 3);
    EXPECT_EQ(window.form.pg->Max(), 7);
    EXPECT_EQ(*unit1::SeqFileList(), StringList{"kept.seq"});
    // The folder holds only a.seq, so the refused run wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(BuildRunWindow, AFolderWithoutSequenceFilesGetsNothingAndAnEmptyBar) {
  TempDir dir;
  dir.Write("notes.txt", "n");
  Window window;
  window.Load(dir.path());
  window.Type("plate");
  window.form.Memo1->setPlainText("typed by the user");

  BoxRecorder boxes;
  window.PressFasta();

  EXPECT_EQ(boxes.Texts(), QStringList{"No .seq files in this folder!"});
  EXPECT_FALSE(test::Exists(dir / "plate.fasta"));
  EXPECT_EQ(window.form.Memo1->toPlainText(), "typed by the user");
  EXPECT_EQ(window.form.pg->Position(), 0);
  EXPECT_EQ(window.form.pg->Max(), 0);
  // Qt draws a bar whose range is 0..0 as busy; this one is drawn empty.
  EXPECT_FALSE(window.form.pg->minimum() == 0 && window.form.pg->maximum() == 0);
  EXPECT_EQ(window.form.pg->value(), window.form.pg->minimum());
}

TEST(BuildRunWindow, AFailureIsShownInTheErrorBoxAndTheWindowGoesOn) {
  TempDir dir;
  dir.Write("a.seq", "A");
  // A folder named x.seq is listed like a sequence file, but opening it fails with the text
  // checked below.
  dir.MakeDir("x.seq");
  Window window;
  window.Load(dir.path());
  window.Type("plate");

  {
    BoxRecorder boxes;
    window.PressFasta();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].kind, BoxKind::Error);
    EXPECT_EQ(boxes.Boxes()[0].caption, ApplicationTitle());
    EXPECT_EQ(boxes.Boxes()[0].text,
              FromUtf8("Cannot open file \"" + dir / "x.seq" + "\". Is a directory."));
  }
  // The failed run leaves only its first log line and the bar at position 2.
  EXPECT_EQ(window.Log(), QStringList{"Building your fasta files..."});
  EXPECT_EQ(window.form.pg->Position(), 2);
  EXPECT_TRUE(window.form.isVisible());

  // Usable afterwards: the next run, with the folder put right, completes.
  std::filesystem::remove(dir / "x.seq");
  // The window takes a second press without being reopened.
  BoxRecorder boxes;
  window.PressFasta();
  EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  EXPECT_EQ(ReadBytes(dir / "plate.fasta"), ">a.seq\r\nA\r\n");
}

// After a run with the delete option that kept a file (its data cut short
// by a NUL byte), the result is the only copy of the others: FASTA pressed
// again refuses in the error box and changes nothing.
TEST(BuildRunWindow, FastaPressedAgainAfterAKeptFileNeverReplacesTheOnlyCopy) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  // The NUL at byte 2 cuts b.seq's data to "GG". b.seq is therefore kept, while a.seq, written in
  // full, is deleted.
  dir.Write("b.seq", std::string("GG\0TT", 5));
  Window window;
  window.Load(dir.path());
  window.Type("plate");
  window.form.CheckBox1->setChecked(true);
  {
    BoxRecorder boxes;
    window.PressFasta();
    EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  }
  const std::string fasta = ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n";
  ASSERT_EQ(ReadBytes(dir / "plate.fasta"), fasta);
  ASSERT_FALSE(Exists(dir / "a.seq"));
  ASSERT_TRUE(Exists(dir / "b.seq"));

  BoxRecorder boxes;
  // a.seq is gone, so rebuilding would drop its record from plate.fasta, and the run refuses
  // instead.
  window.PressFasta();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].kind, BoxKind::Error);
  EXPECT_EQ(boxes.Boxes()[0].text,
            "plate.fasta holds 1 record that this run would lose or change (a.seq). Choose another result "
            "name, or move plate.fasta away.");
  EXPECT_EQ(ReadBytes(dir / "plate.fasta"), fasta);
  EXPECT_TRUE(Exists(dir / "b.seq"));
  // Only plate.fasta and b.seq remain, so nothing was written or removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Names beyond ASCII as a user of a UTF-8 system has them: the folder
// confirmed in Qt's own picker and the result name typed name the file
// written by the UTF-8 bytes of what the user saw.
TEST(BuildRunWindow, AFolderAndAResultNameBeyondAsciiNameTheFileInUtf8) {
  const std::string e = "\xC3\xA9";                                 // é
  const std::string folderName = "S" + e + "quences \xE6\x97\xA5";  // Séquences 日
  const QString shownFolderName = QStringLiteral(u"S\u00e9quences \u65e5");
  TempDir dir;
  // MakeDir returns the full path of the new folder, in UTF-8 bytes.
  const std::string folder = dir.MakeDir(folderName);
  WriteBytes(folder + "/" + e + "1.seq", "ACGT");
  Window window;

  const test::ModalVisit picker = WhenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
    dialog->setDirectory(FromUtf8(dir.path()) + "/" + shownFolderName);
    static_cast<QDialog *>(dialog)->accept();  // as its Choose button does
  });
  QTest::mouseClick(window.form.Button1, Qt::LeftButton);
  ASSERT_TRUE(picker.Acted());
  // SeqFolder holds the same bytes MakeDir returned, not a locale conversion of them.
  EXPECT_EQ(unit1::SeqFolder(), folder);
  // Long folder captions break after 50 characters, so the break is removed before checking the
  // ending.
  const QString shown = window.form.Label5->text().remove("\r\n");
  EXPECT_TRUE(shown.endsWith("/" + shownFolderName)) << shown.toStdString();

  window.form.Edit1->setText(QStringLiteral(u"plaque-\u00e9"));
  // ResultName hands the run the UTF-8 bytes of the typed text.
  EXPECT_EQ(window.form.ResultName(), "plaque-" + e);
  BoxRecorder boxes;
  window.PressFasta();

  EXPECT_EQ(boxes.Texts(), QStringList{"Done!!!"});
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Without the delete option, exactly the source file and the new result are present, each named
  // by its UTF-8 bytes.
  EXPECT_EQ(names, (std::vector<std::string>{"plaque-" + e + ".fasta", e + "1.seq"}));
  EXPECT_EQ(ReadBytes(folder + "/plaque-" + e + ".fasta"), ">" + e + "1.seq\r\nACGT\r\n");
}

}  // namespace
}  // namespace tw
