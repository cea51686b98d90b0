/*
 * Remembers whether the last press was a left press; Release uses that state together with the
 * release's position.
 */
#include "app/qt/ClickTracker.h"

#include <QMouseEvent>
#include <QRect>

namespace tw {

void ClickTracker::Press(QMouseEvent *event) {
  pressed_ = event->button() == Qt::LeftButton;
  // Accepting stops the event from going on to the parent widget.
  event->accept();
}

bool ClickTracker::Release(QMouseEvent *event, const QRect &rect) {
  const bool click = pressed_ && event->button() == Qt::LeftButton &&
                     rect.contains(event->position().toPoint());
  // Cleared on every release, so a later release without a new press is no click.
  pressed_ = false;
  event->accept();
  return click;
}

}  // namespace tw
