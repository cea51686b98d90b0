// The user's input dropped for a while: while an InputDrop lives, no
// mouse, keyboard, touch, tablet, input-method or drag-and-drop event
// reaches any object of the program; every other event (repaints, timers,
// the window manager's pings and close requests, the session's end) is
// delivered as ever.
//
//   {
//     const InputDrop dropped;
//     QCoreApplication::processEvents();   // repaints; a click is dropped
//   }
//
// QEventLoop::ExcludeUserInputEvents would hold the input back instead,
// but Qt's X11 backend holds the window manager's close request
// (WM_DELETE_WINDOW) with it, so a window closed during a run would not
// hear of it until the run had ended.
#pragma once

#include <QObject>

class QEvent;

namespace tw {

class InputDrop : public QObject {
 public:
  InputDrop();
  ~InputDrop() override;
  InputDrop(const InputDrop &) = delete;
  InputDrop &operator=(const InputDrop &) = delete;

 protected:
  bool eventFilter(QObject *receiver, QEvent *event) override;
};

}  // namespace tw
