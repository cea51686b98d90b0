/*
 * Connects the shared handler rule to the Qt error box, so a failure's text shows modally.
 */
#include "app/qt/FailureHandler.h"

#include "app/HandlerRule.h"
#include "app/qt/ModalBox.h"

namespace tw {

void RunHandler(const std::function<void()> &handler) noexcept {
  RunHandled(handler, [](std::string_view text) { ShowErrorBox(text); });
}

}  // namespace tw
