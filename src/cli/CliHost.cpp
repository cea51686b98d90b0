#include "cli/CliHost.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/ErrorCode.h"

namespace tw::cli {
namespace {

// Raises StreamFailure when the stream has failed.
void Check(std::FILE *stream) {
  if (!std::ferror(stream)) return;
  const int errnum = errno;
  const char *name = stream == stdout ? "standard output" : "standard error";
  throw StreamFailure(std::string("cannot write to ") + name + ": " + SystemErrorText(errnum));
}

void PutLine(std::FILE *stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
  Check(stream);
}

}  // namespace

CliHost::CliHost(std::string folder, std::string resultName, bool deleteOption, bool progress)
    : folder_(std::move(folder)),
      resultName_(std::move(resultName)),
      deleteOption_(deleteOption),
      progress_(stderr, progress) {}

void CliHost::KeepInRangeAndShow() {
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  progress_.Show(position_ - min_, max_ - min_);
  Check(stderr);
}

void CliHost::ClearProgress() {
  progress_.Clear();
  Check(stderr);
}

void CliHost::SetProgressPosition(int position) {
  position_ = position;
  KeepInRangeAndShow();
}

void CliHost::SetProgressMin(int min) {
  min_ = min;
  KeepInRangeAndShow();
}

void CliHost::SetProgressMax(int max) {
  max_ = max;
  KeepInRangeAndShow();
}

void CliHost::AppendLog(std::string_view line) {
  ClearProgress();
  PutLine(stdout, line);
}

void CliHost::AppendKeptLine(std::string_view line) {
  keptFiles_ = true;
  ClearProgress();
  PutLine(stderr, line);
}

void CliHost::ShowMessage(std::string_view text) {
  ClearProgress();
  PutLine(text == kMsgDone ? stdout : stderr, text);
}

void CliHost::ShowError(std::string_view text) {
  progress_.Clear();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace tw::cli
