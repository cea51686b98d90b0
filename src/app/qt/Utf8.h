// The core's texts are UTF-8 byte strings; Qt's are QString. Every text
// crosses between the two here, in either direction:
//
//   FromUtf8("Done!!!")           => QString "Done!!!"
//   ToUtf8(QString("plaque-é"))   => "plaque-\xC3\xA9"
//
// Paths and pieces of paths are such texts too, and take the same rule: the
// folder the picker gives and the result name typed both become the bytes
// of their names on a UTF-8 system, so that the folder shown, the folder
// opened and the file written name what the user saw.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tw {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString &text) { return text.toUtf8().toStdString(); }

}  // namespace tw
