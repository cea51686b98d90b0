/*
 * Sends every box through ShowModalBox, which either hands it to a test responder or runs a
 * BoxDialog modally.
 */
#include "app/qt/ModalBox.h"

#include <QApplication>

#include "app/qt/AppTitle.h"
#include "app/qt/BoxDialog.h"
#include "app/qt/ModalRun.h"
#include "app/qt/Utf8.h"

namespace tw {

void ShowModalBox(BoxKind kind, const QString &text) {
  const BoxRequest request{kind, ApplicationTitle(), text};
  // With a responder in place, no dialog is made and the responder's answer ends the call.
  if (ScopedBoxResponder::InPlace()) {
    ScopedBoxResponder::Ask(request);
    return;
  }
  // The box is owned by the topmost open modal dialog, else by the active window; when neither
  // exists the owner is null.
  QWidget *owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  BoxDialog box(request, owner);
  RunModal(box);
}

// UTF-8 wrappers that convert the text and then take the shared path.
void ShowMessage(std::string_view text) { ShowModalBox(BoxKind::Message, FromUtf8(text)); }

void ShowErrorBox(std::string_view text) { ShowModalBox(BoxKind::Error, FromUtf8(text)); }

void ShowWarningBox(std::string_view text) { ShowModalBox(BoxKind::Warning, FromUtf8(text)); }

}  // namespace tw
