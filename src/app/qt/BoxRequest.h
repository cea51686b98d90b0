// A modal box as the program asks for it: its kind, its caption and its
// text. ModalBox.h shows it (or hands it to a test's responder), and
// BoxDialog.h draws it.
//
//   BoxRequest{BoxKind::Error, "tidewell", "File access denied."}
#pragma once

#include <QString>

namespace tw {

enum class BoxKind {
  Message,  // no icon
  Error,    // the stop icon
  Warning,  // the warning icon: what a stopped clean-up left
};

struct BoxRequest {
  BoxKind kind;
  QString caption;
  QString text;
};

}  // namespace tw
