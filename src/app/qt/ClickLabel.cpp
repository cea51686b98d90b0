/*
 * Passes presses and releases to a ClickTracker and emits clicked() when a release completes a
 * click.
 */
#include "app/qt/ClickLabel.h"

#include <QMouseEvent>

namespace tw {

void ClickLabel::mousePressEvent(QMouseEvent *event) { click_.Press(event); }

void ClickLabel::mouseReleaseEvent(QMouseEvent *event) {
  if (click_.Release(event, rect())) emit clicked();
}

}  // namespace tw
