// Helpers for the tests of the window: waiting without sleeping, answering
// modal windows from inside their event loop, and recording the boxes the
// program shows.
//
//   ASSERT_TRUE(WaitUntil([&] { return form.isActiveWindow(); }));
//   WhenModalOpens<Tfrmabout>([](Tfrmabout *about) { about->close(); });
//   BoxRecorder boxes;   ...   EXPECT_EQ(boxes.Texts(), (QStringList{"Done!!!"}));
#pragma once

#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/qt/FolderPicker.h"
#include "app/qt/ModalBox.h"
#include "app/qt/Unit1.h"

namespace tw::test {

inline constexpr int kDeadlineMs = 5000;

// Processes events until done() holds; false when the deadline passed.
bool WaitUntil(const std::function<bool()> &done, int deadlineMs = kDeadlineMs);

// Shows a window and waits until it is active.
bool ShowActive(QWidget *window);

// What became of a WhenModalOpens, for the test to check once the modal
// window has had its turn.
class ModalVisit {
 public:
  explicit ModalVisit(std::shared_ptr<const bool> acted) : acted_(std::move(acted)) {}
  bool Acted() const { return *acted_; }  // act has run
  bool Done() const;                      // act has run, and no modal window is open

 private:
  std::shared_ptr<const bool> acted_;
};

// Runs act on the next modal window once it is open, inside its event loop,
// when it is a Window; of another kind it fails the test and act does not
// run. A window that is still open at the deadline after act is closed,
// and the test fails, as it does when no modal window opens at all.
//
//   const ModalVisit visit = WhenModalOpens<BoxDialog>([](BoxDialog *box) { box->accept(); });
//   ShowModalBox(BoxKind::Message, "Done!!!");
//   EXPECT_TRUE(visit.Acted());
ModalVisit WhenModalOpens(const QMetaObject &kind, std::function<void(QWidget *)> act);

template <typename Window = QWidget>
ModalVisit WhenModalOpens(std::type_identity_t<std::function<void(Window *)>> act) {
  return WhenModalOpens(Window::staticMetaObject, [act = std::move(act)](QWidget *modal) {
    act(static_cast<Window *>(modal));
  });
}

// Records every box the program shows, and answers it, for its lifetime.
class BoxRecorder {
 public:
  BoxRecorder();
  const std::vector<BoxRequest> &Boxes() const { return boxes_; }
  QStringList Texts() const;
  std::function<void(const BoxRequest &)> onBox;  // runs as each box is shown

 private:
  std::vector<BoxRequest> boxes_;
  ScopedBoxResponder responder_;
};

// Answers the folder picker with the given answers in turn, recording what
// it was asked.
class PickerAnswers {
 public:
  explicit PickerAnswers(std::vector<std::optional<std::string>> answers);
  const std::vector<FolderPickRequest> &Requests() const { return requests_; }

 private:
  std::vector<std::optional<std::string>> answers_;
  std::vector<FolderPickRequest> requests_;
  ScopedFolderPicker picker_;
};

// Makes a folder the home of the tests (HOME and the XDG folders of
// configuration, data, cache and state below it), before the application
// object exists: nothing a test leaves lands in the user's own home.
void UseAsHome(const std::string &folder);

// Every file below a folder, with its bytes: what a test left there.
std::map<std::string, std::string> FilesBelow(const std::string &folder);

// The main window with a seam at each of a run's safe points: the window's
// own StopRequested runs, and then the window takes its turns for as long
// as hold() asks (and no stop was asked), up to the deadline. From hold() a
// test acts at a chosen moment of a run, which the window meets as in any
// run.
//
//   form.hold = [&] { return form.pg->Position() == 2 && !Covered(); };
class HeldForm : public TForm1 {
 public:
  std::function<bool()> hold;
  bool StopRequested() override;
};

}  // namespace tw::test
