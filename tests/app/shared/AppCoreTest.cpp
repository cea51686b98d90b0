// What both windows share: the design's table, the title rule, the failure
// rule, the unit's state, the close during a run, and the recording of what
// a run shows.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CloseDuringRun.h"
#include "app/FolderDrop.h"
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

TEST(WindowDesign, ReadsInTheOrderWindowsAccessibilityAndTabFollow) {
  // Declared in the tab order: a window that makes its controls in the
  // table's order gets its tab order from it.
  std::vector<const ControlDesign *> declared;
  for (const ControlDesign &control : kMainWindow.controls)
    if (control.tabStop) declared.push_back(&control);
  EXPECT_EQ(declared, TabOrder(kMainWindow));
  // The label that names a field stands just before it; the fields no label
  // names carry a name of their own.
  const auto label = FindControl(kMainWindow, "Label1");
  EXPECT_EQ(label + 1, FindControl(kMainWindow, "Edit1"));
  for (const char *named : {"Label5", "pg", "Memo1"})
    EXPECT_FALSE(FindControl(kMainWindow, named)->accessibleName.empty()) << named;
}

TEST(FolderDrop, OnlyOneFolderIsChosenAsThePickerGivesIt) {
  const auto isFolder = [](const std::string &path) {
    return path.find(".seq") == std::string::npos && path.find("no-such") == std::string::npos;
  };
  const struct {
    std::vector<std::string> items;
    std::optional<std::string> chosen;
  } cases[] = {
      {{"/data/plate"}, "/data/plate"},
      {{"/data/plate/"}, "/data/plate"},
      {{"/data/plate//"}, "/data/plate"},
      {{"/"}, "/"},
      {{"/data/a.seq"}, std::nullopt},
      {{"/data/no-such"}, std::nullopt},
      {{"/data/p1", "/data/p2"}, std::nullopt},
      {{}, std::nullopt},
      {{""}, std::nullopt},
#ifdef _WIN32
      {{"C:\\"}, "C:\\"},
      {{"C:\\plate\\"}, "C:\\plate"},
#endif
  };
  for (const auto &c : cases)
    EXPECT_EQ(DroppedFolder(c.items, isFolder), c.chosen) << (c.items.empty() ? "" : c.items[0]);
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
// however the run ended: after a box that tells what a stopped clean-up
// kept.
TEST(CloseDuringRun, AKeptCloseStopsTheRunAndClosesTheWindowAfterIt) {
  CloseDuringRun rule;
  EXPECT_TRUE(rule.AskClose());
  const struct {
    const char *how;
    std::function<void()> end;  // after the close
    std::vector<std::string> shown;
    std::optional<std::string> tell;
  } cases[] = {
      {"stopped while writing", [] { throw EStopped(); }, {}, std::nullopt},
      {"stopped in the clean-up", [] { throw EStopped(270); }, {},
       "The clean-up was stopped when the window was closed: 270 .seq files were kept."},
      {"stopped in the clean-up, one kept", [] { throw EStopped(1); }, {},
       "The clean-up was stopped when the window was closed: 1 .seq file was kept."},
      {"failed", [] { throw EInOutError(5); }, {"File access denied."}, std::nullopt},
      {"done", [] {}, {}, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> shown;
    bool stop = true;
    const CloseDuringRun::RunEnd end = rule.Run(
        [&] {
          stop = rule.StopRequested([] {});
          EXPECT_FALSE(rule.AskClose());
          EXPECT_TRUE(rule.StopRequested([] {}));
          c.end();
        },
        [&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_FALSE(stop) << "a close of an earlier run is no close of this one";
    EXPECT_TRUE(end.close);
    EXPECT_EQ(end.tell, c.tell);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(rule.Running());
  }
  const CloseDuringRun::RunEnd end = rule.Run([] {}, [](std::string_view) {});
  EXPECT_FALSE(end.close);
  EXPECT_FALSE(end.tell.has_value());
}

// The run asks at every block; the window takes a turn at the first ask of
// each run and then once in each interval, however often it is asked.
TEST(CloseDuringRun, TakesATurnAtMostOnceInEachInterval) {
  for (const auto interval : {std::chrono::steady_clock::duration::zero(),
                              std::chrono::steady_clock::duration(std::chrono::hours(1))}) {
    CloseDuringRun rule(interval);
    for (int run = 0; run < 2; ++run) {
      int turns = 0;
      rule.Run(
          [&] {
            for (int ask = 0; ask < 1000; ++ask) rule.StopRequested([&] { ++turns; });
          },
          [](std::string_view) {});
      EXPECT_EQ(turns, interval == interval.zero() ? 1000 : 1);
    }
  }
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
