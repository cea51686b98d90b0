// The program's modal boxes, all shown through ShowModalBox.
//
//   ShowMessage("Done!!!")                 a message: no icon
//   ShowErrorBox("File access denied.")    the error box: the stop icon
//   ShowWarningBox("The clean-up was ...") the warning icon
//
// Both are captioned with the application's title (AppTitle.h), have one
// OK button that is both the default and the escape button, are centred on
// the screen, and return only once dismissed (BoxDialog.h draws them).
//
// Tests put a responder in place for a while (ScopedBoxResponder): every box
// that would be shown goes to it instead, with its kind, caption and text,
// and the call returns once the responder has answered it.
//
//   std::vector<BoxRequest> boxes;
//   ScopedBoxResponder answer([&](const BoxRequest &box) { boxes.push_back(box); });
#pragma once

#include <QString>

#include <string_view>

#include "app/qt/BoxRequest.h"
#include "app/qt/ScopedResponder.h"

namespace tw {

using ScopedBoxResponder = ScopedResponder<BoxRequest, void>;

void ShowModalBox(BoxKind kind, const QString &text);

// The same for UTF-8 texts.
void ShowMessage(std::string_view text);
void ShowErrorBox(std::string_view text);
void ShowWarningBox(std::string_view text);

}  // namespace tw
