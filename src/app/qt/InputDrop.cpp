#include "app/qt/InputDrop.h"

#include <QCoreApplication>
#include <QEvent>

namespace tw {
namespace {

bool IsUserInput(const QEvent &event) {
  // Mouse, wheel, keys (shortcut overrides included), touch, tablet, hover,
  // context menus, gestures: every QInputEvent.
  if (event.isInputEvent()) return true;
  switch (event.type()) {
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputDrop::InputDrop() { QCoreApplication::instance()->installEventFilter(this); }

InputDrop::~InputDrop() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputDrop::eventFilter(QObject *, QEvent *event) { return IsUserInput(*event); }

}  // namespace tw
