/*
 * Points Qt's settings paths, for both formats and both scopes, at a place that cannot hold files.
 */
#include "app/qt/NoSettings.h"

#include <QSettings>

namespace tw {

namespace {
constexpr char kNowhere[] = "/dev/null";
}  // namespace

void KeepNoSettings() {
  // Covers each of the four pairs of these formats and scopes.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, QString::fromLatin1(kNowhere));
  }
}

}  // namespace tw
