// The push buttons of the main window (TButton): a click, or Space or Enter
// while the button has the focus, runs its handler.
//
//   Tab to FASTA, press Enter (or Enter on the keypad)   => FASTA's handler
//   Enter in the result name or in the log               => no button
//
// A QPushButton outside a dialog takes Space only; the window has no
// default button, so Enter goes to the focused button and nowhere else.
#pragma once

#include <QPushButton>

namespace tw {

class TButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace tw
