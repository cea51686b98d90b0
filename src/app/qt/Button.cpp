/*
 * Makes Enter and keypad Enter click the focused button, while every other key keeps QPushButton's
 * own handling.
 */
#include "app/qt/Button.h"

#include <QKeyEvent>

namespace tw {

void TButton::keyPressEvent(QKeyEvent *event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QPushButton::keyPressEvent(event);
    return;
  }
  event->accept();
  // Enter is accepted even when repeated, but a held key clicks only once.
  if (!event->isAutoRepeat()) click();
}

}  // namespace tw
