// The window of a modal box (ModalBox.h): the box's caption, the stop icon
// for an error, the warning icon for a warning and none for a message, the
// text wrapped at word boundaries to at most half the screen's width, and
// one OK button that is the default button (Enter) and the escape button
// (Esc). The box keeps the size its text needs and centres itself on the
// screen as it is shown. Assistive
// technologies get it as an alert (QAccessible::AlertMessage) named by its
// caption, its text as the description, announced as it is shown.
//
// Its proportions are those of the desktop's own message boxes, in pixels
// at 96 dpi (Qt scales them with the screen): a margin of 12 around the
// contents, the OK button 75 x 23 and centred below the text, and never
// narrower than its caption needs in the title bar beside the window
// manager's buttons:
//
//   "Done!!!" captioned "tidewell" (54 px in bold), openbox's title bar 20
//   high => 174 wide with the frame, where the text and the button alone
//   would take 99
#pragma once

#include <QDialog>

#include "app/qt/BoxRequest.h"

class QLabel;
class QPushButton;

namespace tw {

class BoxDialog : public QDialog {
  Q_OBJECT

 public:
  BoxDialog(const BoxRequest &request, QWidget *owner);

  QLabel *textLabel() const { return text_; }
  QLabel *iconLabel() const { return icon_; }  // null in a message
  QPushButton *okButton() const { return ok_; }

  // The widest the text may be: half the width of the owner's screen.
  static int TextWidthLimit(const QWidget *owner);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QLabel *icon_ = nullptr;
  QLabel *text_;
  QPushButton *ok_;
};

}  // namespace tw
