/*
 * Builds the fixtures for the run tests and drives a run of the window. RunPlate fills a temporary
 * folder with four .seq files and an earlier out.fasta, then counts which .seq files are left and
 * which hidden work files remain. PrepareRun loads that folder into the form, and CloseAtTheMoment
 * installs the form's hold callback. PressFastaInTheLoop then starts the run inside the
 * application's event loop.
 */
#include "RunSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "app/qt/ProgressBar.h"

namespace tw::test {
namespace {
// Lists the same paths the constructor writes, so Remaining counts only these four; keep the two
// lists in step.
const std::vector<std::string> kSeqs = {"a.seq", "b.seq", "c.seq", "sub/d.seq"};
}  // namespace

RunPlate::RunPlate() {
  dir.Write("a.seq", "A");
  dir.Write("b.seq", "C");
  dir.Write("c.seq", "G");
  dir.Write("sub/d.seq", "T");
  dir.Write("out.fasta", kEarlierResult);
}

long RunPlate::Remaining() const {
  // Counts the listed files still present: after a.seq and b.seq are deleted it returns 2.
  return std::count_if(kSeqs.begin(), kSeqs.end(),
                       [&](const std::string &seq) { return Exists(dir / seq); });
}

long RunPlate::WorkFiles() const {
  const std::filesystem::directory_iterator entries(dir.path());
  return std::count_if(begin(entries), end(entries), [](const auto &entry) {
    // Only names beginning with "." count, so out.fasta, the .seq files and the sub folder never
    // do.
    return entry.path().filename().string().starts_with(".");
  });
}

void PrepareRun(HeldForm &form, const RunPlate &plate, bool deleteOption) {
  // The picker answers only while in scope, which covers the click on LOAD that asks for the
  // folder.
  PickerAnswers picker({plate.dir.path()});
  form.Button1->click();
  form.Edit1->setText("out");
  form.CheckBox1->setChecked(deleteOption);
}

int PressFastaInTheLoop(HeldForm &form) {
  // Queued with delay 0, so the click comes once exec has started and a close can end the loop.
  QTimer::singleShot(0, form.Button5, &QPushButton::click);
  QTimer deadline;
  deadline.setSingleShot(true);
  // The deadline's exit code tells a hung run apart from one that ended with the window closing,
  // which gives 0.
  QObject::connect(&deadline, &QTimer::timeout, [] { QApplication::exit(kLoopStillRunning); });
  deadline.start(kDeadlineMs);
  return QApplication::exec();
}

bool Deleting(const HeldForm &form) {
  return form.Memo1->toPlainText().contains("Waiting for delete seq files......");
}

void CloseAtTheMoment(HeldForm &form, const RunPlate &plate, bool duringDeletion,
                      std::function<void()> close, bool &closed) {
  closed = false;
  // Captures form, plate and closed by reference, so all three must outlive the run.
  form.hold = [&form, &plate, duringDeletion, close = std::move(close), &closed] {
    const bool moment = duringDeletion ? Deleting(form) && plate.Remaining() == 2 : form.pg->Position() == 2;
    if (moment && !closed) {
      closed = true;
      close();
    }
    // Returns false before the moment and true from the close on, so the first trigger is the only
    // one that calls close.
    return closed;
  };
}

}  // namespace tw::test
