// What both windows share: the design's table, the title rule, the failure
// rule, and the recording of what a run shows.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HandlerRule.h"
#include "app/ProgramTitle.h"
#include "app/WindowDesign.h"
#include "fasta/Failures.h"
#include "recording/RecordingHost.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace tw {
namespace {

// The expected box sizes fit size × text height ÷ 13 with the fraction dropped: at 13 a size stays
// as it is, and 19 at 20 gives 19 × 20 ÷ 13 ≈ 29.2, expected as 29.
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
  // A control can be found by name yet be left out of the tab order; a name not in the design
  // gives nullptr.
  EXPECT_EQ(FindControl(kMainWindow, "pg")->tabStop, false);
  EXPECT_EQ(FindControl(kMainWindow, "Label9"), nullptr);
  EXPECT_EQ(ScaledToText(19, 13), 19);
  EXPECT_EQ(ScaledToText(19, 20), 29);   // 29.2
  EXPECT_EQ(ScaledToText(521, 16), 641);  // 641.2
}

// The cases show the rule: take the last path component, cut it at its first dot, keep the first
// character as it is and lower the rest. A name that starts with a dot gives an empty title.
TEST(ProgramTitle, FormedFromTheProgramFileName) {
  // Lowers ASCII letters only. It is passed in, so the case rule under test is the one chosen
  // here; in the É case the first character's two UTF-8 bytes stay whole.
  const auto lower = [](std::string_view text) {
    std::string lowered(text);
    for (char &c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
  };
  const struct {
    const char *path;
    const char *title;
  } cases[] = {
      {"/usr/bin/tidewell", "tidewell"},
      {"/opt/TIDEWELL.bin", "Tidewell"},
      {"/home/a.b/TideWell.v2.1", "Tidewell"},
      {"\xC3\x89" "CLUSE", "\xC3\x89" "cluse"},  // the first character whole
      {"/x/.hidden", ""},
#ifdef _WIN32
      {"C:\\Program Files\\TIDEWELL\\TIDEWELL.EXE", "Tidewell"},
#else
      {"/x/a\\B.C", "a\\b"},  // "\" is a name's character on POSIX
#endif
  };
  for (const auto &c : cases) EXPECT_EQ(TitleFromProgramPath(c.path, lower), c.title) << c.path;
}

// EAbort shows nothing, EInOutError(5) shows its fixed text, a std::exception shows what(), and
// any other thrown value shows a generic line. A handler that returns normally shows nothing.
TEST(HandlerRule, ShowsFailuresAfterTheStopRuleAndNothingForTheSilentStop) {
  const struct {
    std::function<void()> raise;
    std::vector<std::string> shown;
  } cases[] = {
      {[] {}, {}},
      {[] { throw EAbort(); }, {}},
      {[] { throw EInOutError(5); }, {"File access denied."}},
      {[] { throw std::runtime_error("Done!!!"); }, {"Done!!!"}},
      {[] { throw 42; }, {"Unexpected failure."}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> shown;
    RunHandled(c.raise, [&](std::string_view text) { shown.emplace_back(text); });
    EXPECT_EQ(shown, c.shown);
  }
}

void SetRecording(const std::string &path) {
#ifdef _WIN32
  // An empty path is set too; the third run below depends on it turning recording off.
  ASSERT_EQ(::_putenv_s(kRecordVariable, path.c_str()), 0);
#else
  ASSERT_EQ(::setenv(kRecordVariable, path.c_str(), 1), 0);
#endif
}

std::string Read(const std::string &path) {
  // Binary mode, so the record's bytes, line ends included, are compared exactly as written.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RecordingHost, RecordsEachCallOfARunAndItsEnd) {
  test::TempDir dir;
  test::TempDir plate;
  // One matching file, so the run's list has one entry and its progress goes from 0 to 1.
  std::ofstream(plate / "a.seq", std::ios::binary) << "AC\n";
  const std::string record = dir / "record";
  SetRecording(record);
  test::FakeHost host;
  host.folder = plate.path();
  host.resultName = "out";
  RunRecorded(host);
  host.resultName = "";
  // An empty result name stops the run with EAbort; that run is still recorded and ends "end
  // stopped".
  EXPECT_THROW(RunRecorded(host), EAbort);
  SetRecording("");
  host.resultName = "again";
  RunRecorded(host);  // nothing recorded without the variable
  // Each run between its start and its end line, its calls in order.
  const std::string text = Read(record);
  // Starts searching at 1 to skip the first run's own "run" line, so this finds where the second
  // run begins.
  const std::size_t second = text.find("run\n", 1);
  ASSERT_NE(second, std::string::npos) << text;
  const std::string done = text.substr(0, second), stopped = text.substr(second);
  // Lines must appear in the given order, each followed by a newline, but other lines may fall
  // between them.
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
  // With recording off the run still reaches the host: its final message is the one the host kept.
  EXPECT_EQ(host.messages.back(), "Done!!!");  // the run without a recording
  // Quote and backslash are escaped, \r and \n become letter escapes, tab and DEL become \x
  // escapes, and bytes of 0x80 and above pass through.
  EXPECT_EQ(Quoted("a\"b\\\r\n\t\x7F" "\xC3\xA9"), "\"a\\\"b\\\\\\r\\n\\x09\\x7F\xC3\xA9\"");
}

}  // namespace
}  // namespace tw
