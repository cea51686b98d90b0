// How every window runs its handlers, whatever its toolkit: a failure that
// escapes a handler ends it there and is shown in the error box after the
// "." rule (fasta/ShownMessage.h); the silent stop shows nothing. The
// toolkit gives the error box (`showError`, which must not throw). When
// recording (recording/RecordingHost.h), each box adds "ErrorBox" and its text.
//
//   RunHandled(h, box)   h throws EAbort()            => nothing shown
//   RunHandled(h, box)   h throws EInOutError(5)      => box("File access denied.")
//   RunHandled(h, box)   h throws std::bad_alloc()    => box("Out of memory.")
//   RunHandled(h, box)   h throws 42                  => box("Unexpected failure.")
#pragma once

#include <functional>
#include <string_view>

namespace tw {

inline constexpr std::string_view kUnexpectedFailure = "Unexpected failure";

using ErrorBox = std::function<void(std::string_view shownText)>;

void RunHandled(const std::function<void()> &handler, const ErrorBox &showError) noexcept;

}  // namespace tw
