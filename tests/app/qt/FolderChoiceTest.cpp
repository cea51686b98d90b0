// LOAD...: the folder picker, SeqFolder and the folder display; a folder
// dropped onto the window.
#include <QApplication>
#include <QDropEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "app/FolderCaption.h"
#include "app/qt/FolderPicker.h"
#include "app/qt/Unit1.h"
#include "app/qt/Utf8.h"
#include "platform/posix/SysCalls.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::BoxRecorder;
using test::PickerAnswers;
using test::ShowActive;
using test::WhenModalOpens;

// A path of n characters: "/" and then letters.
std::string PathOf(std::size_t n, std::string_view letter = "d") {
  std::string path = "/";
  for (std::size_t i = 1; i < n; ++i) path += letter;
  return path;
}

TEST(FolderCaption, BreaksOnceAfterFiftyCharacters) {
  const std::string e = "\xC3\xA9";  // é, two bytes, one character
  const struct {
    std::string path;
    std::string caption;
  } cases[] = {
      {"", ""},
      {"/data/plate1", "/data/plate1"},
      {PathOf(50), PathOf(50)},
      {PathOf(51), PathOf(50) + "\r\nd"},
      {PathOf(120), PathOf(50) + "\r\n" + std::string(70, 'd')},
      {PathOf(50, e), PathOf(50, e)},  // 99 bytes, 50 characters
      {PathOf(51, e), PathOf(50, e) + "\r\n" + e},
  };
  for (const auto &c : cases) EXPECT_EQ(FolderCaption(c.path), c.caption) << c.path;
}

TEST(FolderChoice, ConfirmSetsTheFolderAndItsDisplay) {
  for (const std::size_t length : {50u, 51u, 120u}) {
    TForm1 form;
    ASSERT_TRUE(ShowActive(&form));
    PickerAnswers picker({PathOf(length)});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(unit1::SeqFolder(), PathOf(length));
    EXPECT_EQ(form.Label5->text(), FromUtf8(FolderCaption(PathOf(length))));
    EXPECT_EQ(form.Label5->text().count("\r\n"), length > 50 ? 1 : 0);
  }
}

// The folder display never grows: a path it cannot show whole is shown in
// its tooltip, and a path that fits has none.
TEST(FolderChoice, AClippedFolderIsShownWholeInTheTooltip) {
  const std::string tall = "/data/sequencing runs/2024 May/plate 0417 and its repeats of the "
                           "week as the lab asked for them/exports for the lab/final copies "
                           "kept for the records of the plate/after the review";
  const struct {
    std::string path;
    bool clipped;
  } cases[] = {
      {"/data/plate1", false},
      {"/data/sequencing/2024-05-17/plate-0417", false},
      {"/data/sequencing/2024-05-17/plate-0417/exports/A01/B02", false},  // on two lines
      {PathOf(120), true},  // its second line is wider than the box
      {tall, true},         // wraps to more lines than the box holds
      {"/data/plate2", false},  // and the tooltip of the one before goes
  };
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    PickerAnswers picker({c.path});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(unit1::SeqFolder(), c.path);
    EXPECT_EQ(form.Label5->toolTip(), c.clipped ? FromUtf8(c.path) : QString());
    EXPECT_EQ(form.Label5->size(), QSize(363, 55));
    // Clipped or not, as the label draws its text.
    const QRect drawn = form.Label5->fontMetrics().boundingRect(
        form.Label5->contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
        form.Label5->text());
    EXPECT_EQ(!form.Label5->contentsRect().contains(drawn), c.clipped)
        << drawn.width() << "x" << drawn.height();
  }
}

TEST(FolderChoice, CancelKeepsTheFolderAndEmptiesTheResultName) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  PickerAnswers picker({"/data/plate1", std::nullopt});
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  form.Edit1->setText("plate");
  QTest::mouseClick(form.Button1, Qt::LeftButton);

  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_EQ(unit1::SeqFolder(), "/data/plate1");
  EXPECT_EQ(form.Label5->text(), "/data/plate1");
  ASSERT_EQ(picker.Requests().size(), 2u);
  for (const FolderPickRequest &request : picker.Requests()) {
    EXPECT_EQ(request.title, "Please select the folder");
    EXPECT_EQ(request.startFolder, QDir::homePath());  // never the folder chosen before
    EXPECT_EQ(request.owner, &form);
  }
}

// Which paths the system was asked to open, and the refusal of every file
// of the probe's output.
std::vector<std::string> asked;
constexpr char kProbe[] = "tidewell-probe.fasta";

bool IsProbe(const char *path) { return std::string_view(path).find(kProbe) != std::string_view::npos; }

TEST(FolderChoice, TheRootFolderGivesDoubledSeparatorsInTheNextRun) {
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  {
    PickerAnswers picker({"/"});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  }
  EXPECT_EQ(unit1::SeqFolder(), "/");
  EXPECT_EQ(form.Label5->text(), "/");

  // The run opens "/" as it was chosen; nothing is written into it: the
  // output's creation is refused.
  asked.clear();
  sys::SysCalls calls = sys::RealSysCalls();
  calls.open = [](const char *path, int flags, mode_t mode) {
    asked.emplace_back(path);
    return sys::RealSysCalls().open(path, flags, mode);
  };
  calls.openat = [](int dirfd, const char *path, int flags, mode_t mode) {
    // The probe's output by its name, or its work file without one.
    if (IsProbe(path) || (flags & O_TMPFILE) == O_TMPFILE) {
      errno = EACCES;
      return -1;
    }
    return sys::RealSysCalls().openat(dirfd, path, flags, mode);
  };
  sys::ScopedSysCalls refuse(calls);
  form.Edit1->setText("tidewell-probe");
  BoxRecorder boxes;
  QTest::mouseClick(form.Button5, Qt::LeftButton);

  EXPECT_EQ(boxes.Texts(), QStringList{"File access denied."});
  EXPECT_EQ(asked, std::vector<std::string>{"/"});
}

// Qt's own picker, inspected from inside its event loop.
TEST(FolderChoice, ThePickerIsAModalFolderDialogThatStartsAtHomeEachTime) {
  test::TempDir dir;
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  const struct {
    bool confirm;
    std::optional<std::string> result;
  } cases[] = {{true, dir.path()}, {false, std::nullopt}};
  for (const auto &c : cases) {
    const test::ModalVisit visit = WhenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Please select the folder");
      EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
      EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
      EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir::homePath());
      EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
      EXPECT_EQ(dialog->parentWidget(), &form);
      if (c.confirm) {
        dialog->setDirectory(FromUtf8(dir.path()));
        static_cast<QDialog *>(dialog)->accept();  // as its Choose button does
      } else {
        dialog->reject();
      }
    });
    EXPECT_EQ(PickFolder("Please select the folder", &form), c.result);
    EXPECT_TRUE(visit.Acted());
  }
}

// Qt's folder dialog keeps its places in a settings file of its own
// (QtProject.conf), read as it opens and written as it closes. This one
// reads none that is there, and leaves nothing in the home folder.
TEST(FolderChoice, ThePickerKeepsNothingBetweenRuns) {
  test::TempDir earlier;
  const std::string home = ToUtf8(QDir::homePath());
  const std::string url = "file://" + earlier.path();
  test::WriteBytes(earlier.Write("unused", ""), "");
  std::filesystem::create_directories(home + "/.config");
  test::WriteBytes(home + "/.config/QtProject.conf",
                   "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url +
                       "\nshortcuts=" + url + "\n");
  const auto before = test::FilesBelow(home);

  test::TempDir chosen;
  TForm1 form;
  ASSERT_TRUE(ShowActive(&form));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const test::ModalVisit visit = WhenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
      EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(dialog->history(), QStringList{QDir::homePath()}) << "no recent places";
      EXPECT_FALSE(dialog->sidebarUrls().contains(QUrl(FromUtf8(url))));
      EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir::homePath());
      dialog->setDirectory(FromUtf8(chosen.path()));
      static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(PickFolder("Please select the folder", &form), chosen.path());
    EXPECT_TRUE(visit.Acted());
  }
  EXPECT_EQ(test::FilesBelow(home), before) << "a file in the home folder written or added";
}

// A drop from the file manager, as Qt delivers it to the window: the one
// folder dropped is chosen as LOAD...'s picker chooses one, the result
// name emptied; a file, two folders, something that is no local path, and
// any drop during a run change nothing. The text fields take no drop of
// their own, so a drop on them reaches the window.
TEST(FolderChoice, AFolderDroppedOntoTheWindowIsChosen) {
  test::TempDir dir;
  dir.Write("plate/a.seq", "A");
  dir.Write("other/b.seq", "C");
  const std::string plate = dir / "plate";
  const QUrl folder = QUrl::fromLocalFile(FromUtf8(plate));
  const struct {
    const char *what;
    QList<QUrl> urls;
    bool chosen;
  } drops[] = {
      {"a folder", {folder}, true},
      {"a folder, its path ending in a separator", {QUrl::fromLocalFile(FromUtf8(plate + "/"))},
       true},
      {"a file", {QUrl::fromLocalFile(FromUtf8(dir / "plate/a.seq"))}, false},
      {"two folders", {folder, QUrl::fromLocalFile(FromUtf8(dir / "other"))}, false},
      {"a folder of no local file system", {QUrl("sftp://host/data/plate")}, false},
      {"nothing", {}, false},
  };
  for (const auto &drop : drops) {
    SCOPED_TRACE(drop.what);
    TForm1 form;
    ASSERT_TRUE(ShowActive(&form));
    PickerAnswers picker({"/data/before"});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    form.Edit1->setText("typed");
    QMimeData data;
    data.setUrls(drop.urls);
    const QPoint at = form.Edit1->mapTo(&form, form.Edit1->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(enter.isAccepted(), drop.chosen);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    EXPECT_EQ(unit1::SeqFolder(), drop.chosen ? plate : "/data/before");
    EXPECT_EQ(form.Label5->text(),
              FromUtf8(FolderCaption(drop.chosen ? plate : "/data/before")));
    EXPECT_EQ(form.Edit1->text(), drop.chosen ? "" : "typed");
  }
  TForm1 form;
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_FALSE(form.Edit1->acceptDrops());
  EXPECT_FALSE(form.Memo1->acceptDrops());
}

}  // namespace
}  // namespace tw
