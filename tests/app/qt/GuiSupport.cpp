/*
 * Drives the Qt event loop for the window tests. WaitUntil polls a condition while it processes
 * events. WhenModalOpens polls from a repeating timer owned by the application, so it keeps firing
 * inside a modal window's own event loop. All state of one watch lives in a shared_ptr captured by
 * the timer's lambda, and only its acted flag is shared with the returned ModalVisit. BoxRecorder
 * and PickerAnswers install scoped responders whose lambdas capture this. HeldForm uses the same
 * deadline to bound how long hold() can keep a run at a safe point.
 */
#include "GuiSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tw::test {

bool WaitUntil(const std::function<bool()> &done, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > deadlineMs) return false;
    // The 10 ms cap keeps one call from running far past the deadline. The deadline is checked
    // only between calls, so a false result can come up to one slice late.
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

bool ShowActive(QWidget *window) {
  window->show();
  window->activateWindow();
  // Activation depends on the window system, so it is awaited rather than assumed right after
  // show.
  return WaitUntil([window] { return window->isActiveWindow(); });
}

bool ModalVisit::Done() const { return Acted() && QApplication::activeModalWidget() == nullptr; }

ModalVisit WhenModalOpens(const QMetaObject &kind, std::function<void(QWidget *)> act) {
  struct Watch {
    const QMetaObject *kind;
    std::function<void(QWidget *)> act;
    QElapsedTimer clock;
    bool opened = false;
    QPointer<QWidget> modal;
    std::shared_ptr<bool> acted = std::make_shared<bool>(false);
  };
  auto watch = std::make_shared<Watch>();
  watch->kind = &kind;
  watch->act = std::move(act);
  watch->clock.start();
  // Parented to qApp rather than to the caller, the timer outlives this call. It still fires
  // inside a nested loop such as a dialog's exec, which is how act runs inside the modal window's
  // loop.
  auto *poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [watch, poll] {
    // The clock is restarted when the modal window opens. The same deadline therefore bounds first
    // the wait for it to open, then the wait for it to close.
    const bool late = watch->clock.elapsed() > kDeadlineMs;
    if (!watch->opened) {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        watch->opened = true;
        watch->modal = modal;
        watch->clock.restart();
        // On a window of the wrong kind, opened stays true and act never runs. Later ticks then
        // treat it as open and close it at the deadline.
        if (watch->kind->cast(modal) == nullptr) {
          ADD_FAILURE() << "the modal window is a " << modal->metaObject()->className()
                        << ", not a " << watch->kind->className();
          return;
        }
        *watch->acted = true;
        watch->act(modal);
        return;
      }
      if (!late) return;
      ADD_FAILURE() << "no modal window opened";
    } else if (watch->modal && watch->modal->isVisible()) {
      if (!late) return;
      ADD_FAILURE() << "the modal window " << watch->modal->objectName().toStdString()
                    << " stayed open";
      watch->modal->close();
    }
    // Reached once the window has closed, when no window opened by the deadline, or after a forced
    // close. deleteLater is used because this runs inside the timer's own slot.
    poll->stop();
    poll->deleteLater();
  });
  poll->start(5);
  return ModalVisit(watch->acted);
}

BoxRecorder::BoxRecorder()
    : responder_([this](const BoxRequest &box) {
        boxes_.push_back(box);
        if (onBox) onBox(box);
      }) {}

QStringList BoxRecorder::Texts() const {
  QStringList texts;
  for (const BoxRequest &box : boxes_) texts << box.text;
  return texts;
}

PickerAnswers::PickerAnswers(std::vector<std::optional<std::string>> answers)
    : answers_(std::move(answers)), picker_([this](const FolderPickRequest &request) {
        requests_.push_back(request);
        // With answers {nullopt}, the first request returns answers_[0]. A second request fails
        // the test and gets an empty optional.
        if (requests_.size() > answers_.size()) {
          ADD_FAILURE() << "the folder picker was opened more often than expected";
          return std::optional<std::string>();
        }
        return answers_[requests_.size() - 1];
      }) {}

void UseAsHome(const std::string &folder) {
  const auto set = [](const char *name, const std::string &value) {
    ::setenv(name, value.c_str(), 1);
  };
  set("HOME", folder);
  set("XDG_CONFIG_HOME", folder + "/.config");
  set("XDG_DATA_HOME", folder + "/.local/share");
  set("XDG_CACHE_HOME", folder + "/.cache");
  set("XDG_STATE_HOME", folder + "/.local/state");
}

std::map<std::string, std::string> FilesBelow(const std::string &folder) {
  std::map<std::string, std::string> files;
  // Keys are the paths as the iterator yields them, which start with folder. Directories and other
  // non-regular entries are skipped.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

bool HeldForm::StopRequested() {
  // If the window's own check already asks to stop, hold is never called.
  bool stop = TForm1::StopRequested();
  QElapsedTimer clock;
  clock.start();
  while (!stop && hold && hold()) {
    if (clock.elapsed() > kDeadlineMs) {
      ADD_FAILURE() << "the run was held past the deadline";
      // Clearing hold stops every later safe point from holding again, so the run can finish after
      // the failure.
      hold = nullptr;
      break;
    }
    TakeTurn();
    stop = CloseAsked();
  }
  return stop;
}

}  // namespace tw::test
