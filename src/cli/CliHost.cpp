/*
 * Writes the build run's log lines and messages to stdout or stderr, clearing the progress line
 * before each, and checks the stream after every write. Before the deletion begins, a failed
 * stream raises StreamFailure. Once AppendLog has passed the deleting line, a failure is cleared
 * and told on stderr only once. ShowError skips the check, so a failure handler can call it
 * without raising again.
 */
#include "cli/CliHost.h"

#include <cerrno>
#include <utility>

#include "platform/ErrorCode.h"

namespace tw::cli {
namespace {

// Flushing each line lets ferror see a failed write at once, not at a later write or at exit.
void WriteLine(std::FILE *stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void CliHost::Check(std::FILE *stream) {
  if (!std::ferror(stream)) return;
  // errno is taken before building the text, which could change it.
  const int errnum = errno;
  const char *name = stream == stdout ? "standard output" : "standard error";
  const std::string text = std::string("cannot write to ") + name + ": " + RuntimeErrorText(errnum);
  if (!deletionBegun_) throw StreamFailure(text);
  // The deletion has run: its outcome is the exit status, and the failure
  // is only told, once, where it still can be.
  std::clearerr(stream);
  if (streamFailureTold_) return;
  streamFailureTold_ = true;
  ShowError("tidewell-cli: " + text);
  std::clearerr(stderr);
}

void CliHost::PutLine(std::FILE *stream, std::string_view text) {
  WriteLine(stream, text);
  Check(stream);
}

CliHost::CliHost(std::string folder, std::string resultName, bool deleteOption, bool progress)
    : folder_(std::move(folder)),
      resultName_(std::move(resultName)),
      deleteOption_(deleteOption),
      progress_(stderr, progress) {}

void CliHost::ShowProgress(const ProgressRange &progress) {
  // Shows the position and maximum as offsets from the minimum: with min 2, max 12 and position 5,
  // the bar shows 3 of 10.
  progress_.Show(progress.Position() - progress.Min(), progress.Max() - progress.Min());
  Check(stderr);
}

void CliHost::ClearProgress() {
  progress_.Clear();
  Check(stderr);
}

void CliHost::AppendLog(std::string_view line) {
  ClearProgress();
  PutLine(stdout, line);
  // The deletion follows its line at once.
  if (line == kLogDeleting) deletionBegun_ = true;
}

void CliHost::AppendKeptLine(std::string_view line) {
  ClearProgress();
  PutLine(stderr, line);
}

void CliHost::ShowMessage(std::string_view text, MessageKind kind) {
  ClearProgress();
  PutLine(kind == MessageKind::Done ? stdout : stderr, text);
}

void CliHost::ShowError(std::string_view text) {
  // No Check follows, so a failing stderr cannot raise from here.
  progress_.Clear();
  WriteLine(stderr, text);
}

}  // namespace tw::cli
