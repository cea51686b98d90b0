/*
 * Keeps the last range shown and redraws QProgressBar from it, so the getters return the stored
 * range.
 */
#include "app/qt/ProgressBar.h"

namespace tw {

TProgressBar::TProgressBar(QWidget *parent) : QProgressBar(parent) {
  setTextVisible(false);
  setFocusPolicy(Qt::NoFocus);
  Redraw();
}

void TProgressBar::Show(const ProgressRange &range) {
  range_ = range;
  Redraw();
}

void TProgressBar::Redraw() {
  if (range_.Min() < range_.Max()) {
    setRange(range_.Min(), range_.Max());
    setValue(range_.Position());
  } else {
    // A 0..1 range at 0 gives an empty bar; an equal Min and Max would make QProgressBar animate.
    setRange(0, 1);
    setValue(0);
  }
}

}  // namespace tw
