// What both windows share: the design's table, the title rule, the failure
// rule, the unit's state, the close during a run, and the recording of what
// a run shows.
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CloseDuringRun.h"
#include "app/HandlerRule.h"
#include "app/ProgramTitle.h"
#include "app/UnitState.h"
#include "app/WindowDesign.h"
#include "fasta/Failures.h"
#include "recording/RecordingHost.h"
#include "Cases.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace tw {
namespace {

TEST(WindowDesign, TabStopsInTheDesignsOrderAndBoxesScaledByTheTextHeight) {
  std::vector<std::string_view> order;
  for (const ControlDesign *control : TabOrder(kMainWindow)) order.push_back(control->name);
  EXPECT_EQ(order, (std::vector<std::string_view>{"Button1", "Button5", "Button6", "Memo1",
                                                  "Edit1", "CheckBox1"}));
  // Every control lies inside the client area the frame goes around.
  for (const WindowDesign *window : {&kMainWindow, &kAboutWindow})
    for (const ControlDesign &control : window->controls) {
      EXPECT_LE(control.box.left + control.box.width, window->clientWidth) << control.name;
      EXPECT_LE(control.box.top + control.box.height, window->clientHeight) << control.name;
    }
  EXPECT_EQ(FindControl(kMainWindow, "pg")->tabStop, false);
  EXPECT_EQ(FindControl(kMainWindow, "Label9"), nullptr);
  EXPECT_EQ(ScaledToText(19, 13), 19);
  EXPECT_EQ(ScaledToText(19, 20), 29);   // 29.2
  EXPECT_EQ(ScaledToText(521, 16), 641);  // 641.2
  // The rows by their place, as the window on Windows reaches its controls.
  const std::vector<std::string_view> main = {"Label4", "Label5", "Button1", "pg", "Button5",
                                              "Button6", "Memo1", "Label1", "Edit1", "CheckBox1"};
  ASSERT_EQ(kMainWindow.controls.size(), MainControl::kCount);
  for (std::size_t i = 0; i < main.size(); ++i) EXPECT_EQ(kMainWindow.controls[i].name, main[i]);
  EXPECT_EQ(kMainWindow.controls[MainControl::Edit1].name, "Edit1");
  ASSERT_EQ(kAboutWindow.controls.size(), AboutControl::kCount);
  EXPECT_EQ(kAboutWindow.controls[AboutControl::Label2].name, "Label2");
}

TEST(UnitState, HeldFromFormCreateToFormClose) {
  unit1::SetSeqFolder("/left/over");
  unit1::FormCreateState();
  EXPECT_EQ(unit1::SeqFolder(), "");
  ASSERT_NE(unit1::SeqFileList(), nullptr);
  EXPECT_TRUE(unit1::SeqFileList()->empty());
  unit1::SetSeqFolder("/plate");
  unit1::FillSeqFileList({"a.seq", "b.seq"});
  EXPECT_EQ(*unit1::SeqFileList(), (StringList{"a.seq", "b.seq"}));
  unit1::FormCloseState();
  EXPECT_EQ(unit1::SeqFileList(), nullptr);
  unit1::FillSeqFileList({"c.seq"});  // after FormClose: nothing holds it
  EXPECT_EQ(unit1::SeqFileList(), nullptr);
  EXPECT_EQ(unit1::SeqFolder(), "/plate");
}

// A close outside a run closes at once; during one it is kept, the run is
// told to stop at its safe points, and the window closes after the run,
// however the run ended.
TEST(CloseDuringRun, AKeptCloseStopsTheRunAndClosesTheWindowAfterIt) {
  CloseDuringRun rule;
  EXPECT_TRUE(rule.AskClose());
  const struct {
    const char *how;
    std::function<void()> end;  // after the close
    std::vector<std::string> shown;
  } cases[] = {
      {"stopped", [] { throw EStopped(); }, {}},
      {"failed", [] { throw EInOutError(5); }, {"File access denied."}},
      {"done", [] {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> shown;
    int turns = 0;
    bool stop = true;
    const CloseDuringRun::RunEnd end = rule.Run(
        [&] {
          stop = rule.StopRequested([&] { ++turns; });
          EXPECT_FALSE(rule.AskClose());
          EXPECT_TRUE(rule.StopRequested([&] { ++turns; }));
          c.end();
        },
        [&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_FALSE(stop) << "a close of an earlier run is no close of this one";
    EXPECT_EQ(turns, 2);
    EXPECT_TRUE(end.close);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(rule.Running());
  }
  const CloseDuringRun::RunEnd end = rule.Run([] {}, [](std::string_view) {});
  EXPECT_FALSE(end.close);
}

TEST(ProgramTitle, FormedFromTheProgramFileName) {
  const auto lower = [](std::string_view text) {
    std::string lowered(text);
    for (char &c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
  };
  for (const test::TitleCase &c : test::kTitleCases)
    EXPECT_EQ(TitleFromProgramPath(c.path, lower), c.title) << c.path;
}

TEST(HandlerRule, ShowsFailuresAfterTheStopRuleAndNothingForTheSilentStop) {
  for (const test::FailureCase &c : test::kFailureCases) {
    std::vector<std::string> shown;
    bool resumed = false;
    RunHandled(
        [&] {
          if (c.raise) c.raise();
          resumed = true;
        },
        [&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_EQ(resumed, c.raise == nullptr);
    EXPECT_EQ(shown, c.shown);
  }
}

void SetRecording(const std::string &path) {
#ifdef _WIN32
  ASSERT_EQ(::_putenv_s(kRecordVariable, path.c_str()), 0);
#else
  ASSERT_EQ(::setenv(kRecordVariable, path.c_str(), 1), 0);
#endif
}

std::string Read(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RecordingHost, RecordsEachCallOfARunAndItsEnd) {
  test::TempDir dir;
  test::TempDir plate;
  std::ofstream(plate / "a.seq", std::ios::binary) << "AC\n";
  const std::string record = dir / "record";
  SetRecording(record);
  test::FakeHost host;
  host.folder = plate.path();
  host.resultName = "out";
  RunRecorded(host);
  host.resultName = "";
  EXPECT_THROW(RunRecorded(host), EAbort);
  SetRecording("");
  host.resultName = "again";
  RunRecorded(host);  // nothing recorded without the variable
  // Each run between its start and its end line, its calls in order.
  const std::string text = Read(record);
  const std::size_t second = text.find("run\n", 1);
  ASSERT_NE(second, std::string::npos) << text;
  const std::string done = text.substr(0, second), stopped = text.substr(second);
  const auto inOrder = [](const std::string &run, const std::vector<std::string> &lines) {
    std::size_t at = 0;
    for (const std::string &line : lines) {
      at = run.find(line + "\n", at);
      if (at == std::string::npos) return false;
    }
    return true;
  };
  EXPECT_TRUE(inOrder(done, {"run", "ResultName \"out\"", "SeqFolder " + Quoted(plate.path()),
                             "SetSeqFileList 1 \"a.seq\"", "ShowProgress 0 1 0", "ClearLog",
                             "AppendLog \"Building your fasta files...\"", "ShowProgress 0 1 1",
                             "ShowMessage Done \"Done!!!\""}))
      << done;
  EXPECT_TRUE(done.ends_with("ShowMessage Done \"Done!!!\"\nend done\n")) << done;
  EXPECT_TRUE(inOrder(stopped, {"run", "ResultName \"\""})) << stopped;
  EXPECT_TRUE(
      stopped.ends_with("ShowMessage Stop \"Please input the savefile name!\"\nend stopped\n"))
      << stopped;
  EXPECT_EQ(host.messages.back(), "Done!!!");  // the run without a recording
  EXPECT_EQ(Quoted("a\"b\\\r\n\t\x7F" "\xC3\xA9"), "\"a\\\"b\\\\\\r\\n\\x09\\x7F\xC3\xA9\"");
}

}  // namespace
}  // namespace tw
