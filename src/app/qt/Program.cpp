/*
 * Creates the main window first, then the hidden About dialog, and publishes the dialog through
 * frmabout.
 */
#include "app/qt/Program.h"

#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"

namespace tw {

Program::Program()
    : form1_(std::make_unique<TForm1>()), hiddenAbout_(std::make_unique<Tfrmabout>()) {
  // frmabout points into hiddenAbout_, so it is valid only while the Program lives.
  frmabout = hiddenAbout_.get();
}

Program::~Program() = default;

void Program::Show() {
  form1_->show();
  form1_->activateWindow();
}

}  // namespace tw
