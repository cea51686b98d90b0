/*
 * Shows a modal message or error box captioned with the application title. When a scoped responder
 * is in place, the request goes to it instead and no dialog is built.
 */
#include "app/ModalBox.h"

#include <QApplication>

#include "app/AppTitle.h"
#include "app/BoxDialog.h"
#include "app/ModalRun.h"
#include "app/Utf8.h"

namespace tw {

void ShowModalBox(BoxKind kind, const QString &text) {
  const BoxRequest request{kind, ApplicationTitle(), text};
  if (ScopedBoxResponder::InPlace()) {
    ScopedBoxResponder::Ask(request);
    return;
  }
  // The box belongs to the active modal window, so it stacks above an open dialog, or else to the
  // active window; owner may still be null.
  QWidget *owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  BoxDialog box(request, owner);
  RunModal(box);
}

void ShowMessage(std::string_view text) { ShowModalBox(BoxKind::Message, FromUtf8(text)); }

void ShowErrorBox(std::string_view text) { ShowModalBox(BoxKind::Error, FromUtf8(text)); }

}  // namespace tw
