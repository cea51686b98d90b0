/*
 * Applies the UTF-8 title rule to QString, with Qt's toLower as the lower-case step.
 */
#include "app/qt/AppTitle.h"

#include <QCoreApplication>

#include "app/ProgramTitle.h"
#include "app/qt/Utf8.h"

namespace tw {

QString TitleFromProgramPath(const QString &programPath) {
  // The text goes from UTF-8 to QString and back, so Qt lowers whole characters, not bytes.
  const auto lower = [](std::string_view text) { return ToUtf8(FromUtf8(text).toLower()); };
  return FromUtf8(::tw::TitleFromProgramPath(ToUtf8(programPath), lower));
}

QString ApplicationTitle() {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath());
}

}  // namespace tw
