/*
 * Builds the About dialog from the kAboutWindow design table: caption, font and outer size come
 * from the table, and two plain-text click labels sit at their design boxes. A click on either
 * label runs Label1Click. A press and release on the dialog itself, judged by click_, runs
 * FormClick. Both close the dialog. Closing runs FormClose, which marks the dialog to be deleted
 * once the close is accepted. Showing centres the dialog on the screen before Qt shows it, and
 * Esc, Return and Enter are swallowed.
 */
#include "app/qt/Unit2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/qt/ClickLabel.h"
#include "app/qt/LayoutFont.h"
#include "app/qt/FailureHandler.h"
#include "app/qt/ModalRun.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/Utf8.h"
#include "app/WindowDesign.h"

namespace tw {
namespace {

const QSize kOuterSize{kAboutWindow.outerWidth, kAboutWindow.outerHeight};

ClickLabel *MakeLabel(QWidget *dialog, const char *name) {
  // The name must be a control of kAboutWindow, because the lookup's result is dereferenced
  // without a check.
  const ControlDesign &design = *FindControl(kAboutWindow, name);
  auto *label = new ClickLabel(FromUtf8(design.caption), dialog);
  label->setObjectName(QString::fromLatin1(name));
  // Plain text, so a caption is never read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(LayoutFont(design.fontPixels, design.bold));
  label->setWordWrap(design.wraps);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(design.box.left, design.box.top, design.box.width, design.box.height);
  return label;
}

}  // namespace

QPointer<Tfrmabout> frmabout;

Tfrmabout::Tfrmabout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmabout"));
  setWindowTitle(FromUtf8(kAboutWindow.caption));
  setFont(LayoutFont(kAboutWindow.fontPixels));
  // The design gives the outer size, frame included; resize takes the client size, so it is
  // converted first.
  resize(ClientSizeForOuter(kOuterSize));

  Label1 = MakeLabel(this, "Label1");
  Label2 = MakeLabel(this, "Label2");
  connect(Label1, &ClickLabel::clicked, this, Handled([this] { Label1Click(); }));
  // Both labels run the same handler, Label1Click.
  connect(Label2, &ClickLabel::clicked, this, Handled([this] { Label1Click(); }));
}

void Tfrmabout::ShowModal() { RunModal(*this); }

void Tfrmabout::FormClose() { setAttribute(Qt::WA_DeleteOnClose); }

void Tfrmabout::FormClick() { close(); }

void Tfrmabout::Label1Click() { close(); }

void Tfrmabout::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

void Tfrmabout::closeEvent(QCloseEvent *event) {
  RunHandler([this] { FormClose(); });
  QDialog::closeEvent(event);
}

void Tfrmabout::mousePressEvent(QMouseEvent *event) { click_.Press(event); }

void Tfrmabout::mouseReleaseEvent(QMouseEvent *event) {
  // The release counts as a click only when the tracker accepts it against the dialog's own
  // rectangle.
  if (click_.Release(event, rect())) RunHandler([this] { FormClick(); });
}

void Tfrmabout::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    // Accepting these keys keeps them from QDialog's own handling, where Esc rejects the dialog
    // and Enter presses a default button.
    case Qt::Key_Escape:  // no cancel button
    case Qt::Key_Return:  // no default button
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tw
