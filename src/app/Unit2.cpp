/*
 * The About dialog shows two bold, wrapped labels on a fixed client size, and a click on either
 * label or on the dialog itself closes it. It is centred as it is shown. FormClose sets
 * delete-on-close during the close, so the dialog is freed once it has closed.
 */
#include "app/Unit2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/ClickLabel.h"
#include "app/LayoutFont.h"
#include "app/FailureHandler.h"
#include "app/ModalRun.h"
#include "app/ScreenPlacement.h"

namespace tw {
namespace {

// The design's outer size; ClientSizeForOuter takes the assumed frame off it to give the client
// size passed to resize.
constexpr QSize kOuterSize{223, 127};

ClickLabel *MakeLabel(QWidget *dialog, const char *name, const QString &caption, QRect box) {
  auto *label = new ClickLabel(caption, dialog);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(LayoutFont(16, /*bold=*/true));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(box);
  return label;
}

}  // namespace

// A QPointer reads null once the dialog it points to has been deleted after closing.
QPointer<Tfrmabout> frmabout;

Tfrmabout::Tfrmabout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmabout"));
  setWindowTitle(QStringLiteral("frmabout"));
  setFont(LayoutFont(11));
  resize(ClientSizeForOuter(kOuterSize));

  Label1 = MakeLabel(this, "Label1", QStringLiteral("Thank You For "), QRect(43, 18, 121, 25));
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Choosing Orvan."), QRect(38, 48, 137, 25));
  // Both labels run Label1Click, so a click on either one closes the dialog.
  connect(Label1, &ClickLabel::clicked, this, Handled([this] { Label1Click(); }));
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
  // FormClose runs before QDialog's close handling, so WA_DeleteOnClose is already set when Qt
  // decides whether to delete the dialog on this close.
  RunHandler([this] { FormClose(); });
  QDialog::closeEvent(event);
}

void Tfrmabout::mousePressEvent(QMouseEvent *event) { click_.Press(event); }

void Tfrmabout::mouseReleaseEvent(QMouseEvent *event) {
  // The press and release are both checked against the dialog's rect, and FormClick runs only when
  // Release reports a click.
  if (click_.Release(event, rect())) RunHandler([this] { FormClick(); });
}

// Escape, Return and Enter are accepted and dropped, so QDialog neither rejects the dialog nor
// presses a default button; every other key goes to QDialog.
void Tfrmabout::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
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
