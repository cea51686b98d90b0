// A record of what a build run showed, for tests of every host (the two
// windows and tidewell-cli): when the environment variable TIDEWELL_RECORD
// names a file, each call of the run on its host adds one line to it, and
// the run's start and end add one each. Without the variable nothing is
// written and the host is used as it is. StopRequested, asked at every
// step, is recorded only when it asks for a stop.
//
//   TIDEWELL_RECORD=/tmp/run.log tidewell-cli plate result
//   => /tmp/run.log:
//      run
//      ResultName "result"
//      SeqFolder "plate"
//      ShowProgress 0 100 0
//      SetSeqFileList 2 "a.seq" "b.seq"
//      ShowProgress 0 2 0
//      ClearLog
//      AppendLog "Building your fasta files..."
//      ...
//      ShowMessage Done "Done!!!"
//      end done
//
// The end line is "end done", "end stopped" (the silent stop) or
// "end failed" and the failure's message. A line is written, and the file
// closed, before the call goes on to the host, so a reader sees a message
// before its box is dismissed. Texts are quoted, with \\, \", \r, \n and
// other control bytes as \xHH. The file is appended to, never emptied. It
// is a test's tool: its path goes to the C library as it is (on Windows in
// the system's code page, so a test names it in ASCII).
#pragma once

#include <string>
#include <string_view>

#include "fasta/BuildRun.h"

namespace tw {

inline constexpr char kRecordVariable[] = "TIDEWELL_RECORD";

// Whether TIDEWELL_RECORD names a file.
bool Recording();

// Adds a line to the record, when recording; a window notes its own events
// so ("ErrorBox \"File access denied.\"").
void RecordLine(std::string_view line);

// A text as the record quotes it: Quoted("a\"b\r\n") => "\"a\\\"b\\r\\n\"".
std::string Quoted(std::string_view text);

// Hands every call on to `inner`, recording it first.
class RecordingHost final : public BuildRunHost {
 public:
  explicit RecordingHost(BuildRunHost &inner) : inner_(inner) {}

  std::string ResultName() const override;
  bool DeleteOption() const override;
  std::string SeqFolder() const override;
  void SetSeqFileList(const StringList &names) override;
  void ShowProgress(const ProgressRange &progress) override;
  void ClearLog() override;
  void AppendLog(std::string_view line) override;
  void AppendKeptLine(std::string_view line) override;
  void CleanUpEnded(const CleanUpCount &count) override;
  void ShowMessage(std::string_view text, MessageKind kind) override;
  bool StopRequested() override;
  std::size_t OutputBlockSize() const override { return inner_.OutputBlockSize(); }
  bool ReportsUnlistableFolder() const override { return inner_.ReportsUnlistableFolder(); }

 private:
  BuildRunHost &inner_;
};

// RunFastaBuild(host), through a RecordingHost with its start and end lines
// when recording. Failures and the silent stop pass on unchanged.
void RunRecorded(BuildRunHost &host);

}  // namespace tw
