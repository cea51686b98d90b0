// A host of the build run that records what the run did to it, and the
// run's ending as the user would see it, for tests.
//
//   FakeHost host;  host.folder = plate;  host.resultName = "out";
//   RunInProcess(host)  => {Ending::Done, "Done!!!"}
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fasta/BuildRun.h"
#include "fasta/Failures.h"
#include "fasta/ShownMessage.h"

#include <gtest/gtest.h>

namespace tw::test {

class FakeHost : public BuildRunHost {
 public:
  std::string resultName;
  std::string folder;
  bool deleteOption = false;
  bool reportsUnlistableFolder = false;  // as tidewell-cli does
  StringList seqFileList;
  int position = 0, min = 0, max = 100;
  std::vector<std::string> log;
  std::vector<std::string> messages;
  // Every call the run made, in order: "list", "message:<text>", "log:<line>".
  std::vector<std::string> events;
  // Called at each event, to look at the disk at that moment.
  std::function<void(const std::string &event)> onEvent;
  // Answers the run's StopRequested at each safe point; none asks no stop.
  std::function<bool()> stopRequested;
  // What the clean-up told when it ended; none while it has not.
  std::optional<CleanUpCount> cleanUp;

  std::string ResultName() const override { return resultName; }
  bool DeleteOption() const override { return deleteOption; }
  std::string SeqFolder() const override { return folder; }
  void SetSeqFileList(const StringList &names) override {
    Record("list");
    seqFileList = names;
  }
  bool ReportsUnlistableFolder() const override { return reportsUnlistableFolder; }
  bool StopRequested() override { return stopRequested && stopRequested(); }
  void ShowProgress(const ProgressRange &progress) override {
    position = progress.Position();
    min = progress.Min();
    max = progress.Max();
  }
  void ClearLog() override {
    Record("clear-log");
    log.clear();
  }
  void AppendLog(std::string_view line) override {
    Record("log:" + std::string(line));
    log.emplace_back(line);
  }
  void CleanUpEnded(const CleanUpCount &count) override { cleanUp = count; }
  void ShowMessage(std::string_view text, MessageKind) override {
    Record("message:" + std::string(text));
    messages.emplace_back(text);
  }

 private:
  void Record(const std::string &event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
};

// A host whose window shows what an earlier run left behind.
inline FakeHost HostWithHistory(const std::string &folder, const std::string &name) {
  FakeHost host;
  host.folder = folder;
  host.resultName = name;
  host.position = 7;
  host.max = 9;
  host.log = {"typed by the user"};
  host.seqFileList = {"earlier.seq"};
  return host;
}

inline void ExpectWindowUnchanged(const FakeHost &host) {
  EXPECT_EQ(host.position, 7);
  EXPECT_EQ(host.max, 9);
  EXPECT_EQ(host.log, std::vector<std::string>{"typed by the user"});
  EXPECT_EQ(host.seqFileList, std::vector<std::string>{"earlier.seq"});
}

enum class Ending { Done, Stopped, Failed };

struct Outcome {
  Ending ending;
  std::string shown;  // the failure as the user sees it, or the last message
};

inline Outcome RunInProcess(FakeHost &host) {
  const auto lastMessage = [&] { return host.messages.empty() ? "" : host.messages.back(); };
  try {
    RunFastaBuild(host);
    return {Ending::Done, lastMessage()};
  } catch (const EAbort &) {
    return {Ending::Stopped, lastMessage()};
  } catch (const Failure &failure) {
    return {Ending::Failed, ShownMessage(failure.what())};
  }
}

}  // namespace tw::test
