// tidewell-cli's host of the build run.
//
// The log lines and "Done!!!" go to stdout, one a line; every other
// message, and the log's lines about files the deletion kept, to stderr.
// The progress bar is a line on stderr when stderr is a terminal. The
// output goes through large blocks: the bytes are the same as the
// window's. A line that cannot be written (stdout on a full disk, a pipe
// whose reader has gone) raises StreamFailure, which ends the run like any
// failure: before the result is in place it is not replaced, and nothing
// is deleted after it. Once the deletion has begun a line that cannot be
// written changes nothing: it is told on stderr, once, where it can be,
// and the run ends as the deletion ended.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/ProgressLine.h"
#include "fasta/BuildRun.h"

namespace tw::cli {

// Large enough to keep the number of writes small on big plates.
inline constexpr std::size_t kCliBlockSize = 1 << 20;

// A standard stream that could not be written: "cannot write to standard
// output: No space left on device".
class StreamFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CliHost final : public BuildRunHost {
 public:
  CliHost(std::string folder, std::string resultName, bool deleteOption, bool progress);

  std::string ResultName() const override { return resultName_; }
  bool DeleteOption() const override { return deleteOption_; }
  std::string SeqFolder() const override { return folder_; }

  void SetSeqFileList(const StringList &) override {}
  bool ReportsUnlistableFolder() const override { return true; }

  void ShowProgress(const ProgressRange &progress) override;

  void ClearLog() override {}
  void AppendLog(std::string_view line) override;
  void AppendKeptLine(std::string_view line) override;
  void ShowMessage(std::string_view text, MessageKind kind) override;

  void CleanUpEnded(const CleanUpCount &count) override { keptFiles_ = count.keptAnything; }

  // True once the deletion has ended keeping something it was to delete.
  bool KeptFiles() const { return keptFiles_; }
  // True once the deletion has begun ("Waiting for delete seq files......"
  // is written).
  bool DeletionBegun() const { return deletionBegun_; }

  std::size_t OutputBlockSize() const override { return kCliBlockSize; }

  // Writes a message to stderr on a line of its own; a failure to do so is
  // not reported, there being nowhere left to report it.
  void ShowError(std::string_view text);

 private:
  void ClearProgress();
  // Raises StreamFailure when the stream has failed, until the deletion
  // begins; then only tells it.
  void Check(std::FILE *stream);
  void PutLine(std::FILE *stream, std::string_view text);

  std::string folder_;
  std::string resultName_;
  bool deleteOption_;
  bool keptFiles_ = false;
  bool deletionBegun_ = false;
  bool streamFailureTold_ = false;
  ProgressLine progress_;
};

}  // namespace tw::cli
