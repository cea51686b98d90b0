#include "app/HandlerRule.h"

#include <exception>
#include <string>

#include "fasta/Failures.h"
#include "recording/RecordingHost.h"
#include "fasta/ShownMessage.h"

namespace tw {
namespace {

void ShowFailure(std::string_view message, const ErrorBox &showError) noexcept {
  try {
    const std::string shown = ShownMessage(message);
    RecordLine("ErrorBox " + Quoted(shown));
    showError(shown);
  } catch (...) {
    // Not even the error box could be shown (out of memory): the failure
    // is dropped, so that the window goes on.
  }
}

}  // namespace

void RunHandled(const std::function<void()> &handler, const ErrorBox &showError) noexcept {
  try {
    handler();
  } catch (const EAbort &) {
    // The silent stop: the handler has told the user why it stopped.
  } catch (const std::exception &failure) {
    ShowFailure(MessageOf(failure), showError);
  } catch (...) {
    ShowFailure(kUnexpectedFailure, showError);
  }
}

}  // namespace tw
