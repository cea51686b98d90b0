/*
 * Records the active window before exec and gives it the activation back afterwards.
 */
#include "app/qt/ModalRun.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace tw {

int RunModal(QDialog &dialog) {
  const QPointer<QWidget> before = QApplication::activeWindow();
  const int result = dialog.exec();
  // Skipped when that window was destroyed during the run, is hidden, or is the dialog itself.
  if (before != nullptr && before != &dialog && before->isVisible()) before->activateWindow();
  return result;
}

}  // namespace tw
