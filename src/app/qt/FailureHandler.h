// The application's one failure handler. Every handler of every window runs
// through RunHandler, so that no exception ever reaches Qt's event loop:
//
//   throw EAbort()                 => nothing is shown (the silent stop)
//   throw EInOutError(5)           => error box "File access denied."
//   throw std::runtime_error("x")  => error box "x."
//   throw std::bad_alloc()         => error box "Out of memory."
//   throw 42                       => error box "Unexpected failure."
//
// A failure ends the handler where it was raised; the error box shows its
// message after the "." rule (HandlerRule.h, the rule the Windows window
// shares); the window that ran the handler stays open and usable, with
// whatever the handler had changed.
//
//   connect(Button5, &QPushButton::clicked, this, Handled([this] { Button5Click(); }));
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "app/HandlerRule.h"

namespace tw {

void RunHandler(const std::function<void()> &handler) noexcept;

// A slot that runs a handler through RunHandler.
template <typename Handler>
auto Handled(Handler handler) {
  return [handler = std::move(handler)] { RunHandler(handler); };
}

}  // namespace tw
