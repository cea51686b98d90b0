/*
 * Builds the layout's fonts, condensing a substitute face until its average letter width matches
 * the named face's.
 */
#include "app/qt/LayoutFont.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr int kNarrowestStretch = 75;  // QFont::Condensed

}  // namespace

double AverageLetterWidth(const QFont &font) {
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QFontMetricsF(font).horizontalAdvance(kLetters) / kLetters.size();
}

QFont LayoutFont(int pixelSize, bool bold) {
  QFont font(QString::fromLatin1(kLayoutFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  // An exact match is the named face itself and is left unstretched.
  if (!QFontInfo(font).exactMatch()) {
    // At 11 px the wanted average is 6 px; a face averaging 6.75 px gets a stretch of lround(88.9)
    // = 89.
    const double wanted = pixelSize * kLayoutAverageLetterWidth;
    const double found = AverageLetterWidth(font);
    if (found > wanted) {
      const int stretch = static_cast<int>(std::lround(100.0 * wanted / found));
      // A font is never widened, and is condensed to no less than 75.
      font.setStretch(std::clamp(stretch, kNarrowestStretch, 100));
    }
  }
  // Bold is set only after measuring, so the stretch is worked out from the regular weight.
  font.setBold(bold);
  return font;
}

}  // namespace tw
