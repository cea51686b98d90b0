// The main window on Windows, Form1 of class TForm1, made of the system's
// own controls at the design's places (app/WindowDesign.h): the folder
// display, the result name, the delete option, the progress bar, the log,
// LOAD..., FASTA and EXIT, and a menu bar with the item that opens the About
// dialog. Each control is reached by its place in the design's table
// (MainControl), and its id is kMainFirstId plus that place, so a test
// finds it by name.
//
// The client area below the menu bar is the design's, scaled to the screen
// (Layout.h); the frame goes around it. The window is centred on the screen
// when first shown, and laid out again at a new resolution when it moves to
// another monitor. Controls are not anchored: a window made smaller than
// their extent gets scroll bars, which move them all; a larger one leaves
// the rest of the client area empty.
//
// Keys: the program's loop hands every message to PreTranslate and then to
// IsDialogMessageW, so Tab and Shift+Tab go round the tab stops in the
// design's order (the log hands Tab on with WM_NEXTDLGCTL instead of
// taking it); Space and Enter press a focused button; Enter in the result
// name or the log presses nothing. LOAD... has the focus at first, and the
// control that had it last has it again whenever the window is activated
// again (after a modal window).
//
// A folder dropped from the file manager onto the window (WM_DROPFILES) is
// chosen as one confirmed in LOAD...'s picker is: the result name emptied,
// SeqFolder set and the folder shown; a file, several items or anything
// else dropped changes nothing (app/FolderDrop.h), and so does a drop
// during a run or while a modal window is open.
//
// The controls are made in the design's order of declaration, each label
// just before the field it names, and a hidden label before the log and the
// bar with their names: Windows's accessibility names a field by the label
// before it in the window order.
//
// The window is the build run's host. While a run goes on the window takes
// no input: StopRequested, which the run asks at its safe points (between
// files and every 256 KiB inside one), takes a turn at most once in each
// turn interval: it lets the system's own messages through (paints, a
// close asked for from outside) and the frame's and the title bar's (the
// window can be moved, minimised and closed), drops the keyboard's but for
// Alt+F4 and the mouse's on the controls and the menu, and tells the run
// to stop once a close was asked for; the window closes when the run has
// ended, after a warning box when the close stopped the clean-up
// (app/CloseDuringRun.h, the rule both windows follow). The unit's state,
// SeqFolder and SeqFileList, is no part of the window (app/UnitState.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/CloseDuringRun.h"
#include "app/WindowDesign.h"
#include "app/win32/BaseWindow.h"
#include "app/win32/Layout.h"
#include "app/win32/Win32.h"
#include "fasta/BuildRun.h"
#include "fasta/FileList.h"

namespace tw::win32 {

inline constexpr int kMainFirstId = 100;
// The hidden label that names a control for assistive technologies.
inline constexpr int kMainNameFirstId = 150;
inline constexpr UINT kAboutCommand = 300;  // the menu item Refseq1
inline constexpr std::string_view kPickerTitle = "Please select the folder";

class TForm1 final : public BaseWindow<TForm1>, public BuildRunHost {
 public:
  static constexpr wchar_t kClassName[] = L"TForm1";

  TForm1();
  ~TForm1() override = default;

  void Show(int showCommand);
  // The keys the window takes itself, before IsDialogMessageW: true when
  // the message was handled.
  bool PreTranslate(const MSG &message);

  void Refseq1Click();
  void Button6Click();
  void Button1Click();
  void Button5Click();
  void LoadfileList1(const StringList &names);
  void FormCreate();
  void FormClose();

  std::string ResultName() const override;
  bool DeleteOption() const override;
  std::string SeqFolder() const override;
  void SetSeqFileList(const StringList &names) override { LoadfileList1(names); }
  void ShowProgress(const ProgressRange &progress) override;
  void ClearLog() override;
  void AppendLog(std::string_view line) override;
  void ShowMessage(std::string_view text, MessageKind kind) override;
  bool StopRequested() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void TakeTurn();
  void CreateControls();
  void Lay(UINT dpi);
  HWND Control(MainControl::Index index) const { return controls_[index]; }
  void Run(void (TForm1::*handler)());
  void Run(const std::function<void()> &handler);
  void RunFasta();
  // A folder confirmed in the picker or dropped: SeqFolder and its display.
  void ChooseFolder(const std::string &folder);
  void DropFiles(HDROP drop);
  void Command(int id);
  // The control that had the focus last, LOAD... at first.
  HWND LastFocus() const;
  void UpdateScrollBars();
  void Scroll(int bar, WORD request);
  void ScrollTo(POINT position);

  // The design's controls, in the order of its table.
  std::array<HWND, MainControl::kCount> controls_{};
  std::unique_ptr<Layout> layout_;
  HWND lastFocus_ = nullptr;
  POINT scrolled_{0, 0};  // how far the controls are scrolled
  bool busy_ = false;     // a handler runs
  CloseDuringRun runClose_;
};

}  // namespace tw::win32
