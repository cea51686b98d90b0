/*
 * Sets up Qt's application object with no settings kept, resources registered, a three-size window
 * icon and the desktop id, and passes every event delivery through RunHandler.
 */
#include "app/qt/Application.h"

#include <QIcon>

#include "app/qt/AppResources.h"
#include "app/qt/FailureHandler.h"
#include "app/qt/NoSettings.h"

namespace tw {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  KeepNoSettings();
  // The resources are registered before the icon is built, because its files are read from them.
  EnsureAppResources();
  QIcon icon;
  for (const char *resource : {kIconResource, kIconResource32, kIconResource48})
    icon.addFile(QString::fromLatin1(resource));
  setWindowIcon(icon);
  setDesktopFileName(QString::fromLatin1(kDesktopId));
}

bool Application::notify(QObject *receiver, QEvent *event) {
  bool handled = false;
  // handled stays false unless QApplication::notify returns a value.
  RunHandler([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace tw
