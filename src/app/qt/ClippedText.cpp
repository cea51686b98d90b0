/*
 * Measures the label's text in its contents rectangle with the label's own flags, then compares
 * the sizes.
 */
#include "app/qt/ClippedText.h"

#include <QFontMetrics>
#include <QLabel>

namespace tw {

bool TextClipped(const QLabel &label) {
  const QRect box = label.contentsRect();
  // Wraps only when the label wraps, so an unwrapped long line is measured at its full width.
  const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  const QSize needed = label.fontMetrics().boundingRect(box, flags, label.text()).size();
  return needed.width() > box.width() || needed.height() > box.height();
}

}  // namespace tw
