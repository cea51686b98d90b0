// The main window, Form1 of class TForm1: the folder display, the result
// name, the delete option, the progress bar, the log, the buttons LOAD...,
// FASTA and EXIT, and a menu bar with the one item that opens the About
// dialog.
//
// Every control has its fixed place and size in the client area below the
// menu bar; nothing is anchored, so resizing the window moves and stretches
// nothing, and a window made smaller than its controls gets scroll bars.
// The Tab key visits LOAD..., FASTA, EXIT, the log, the result name and the
// check box, and starts again at LOAD...; the progress bar takes no focus.
// Space or Enter presses the focused button (TButton); no button is the
// default, so Enter in the result name or the log presses none.
// Whenever the window is activated again (after a modal window, say) the
// control that had the focus last has it again, also when the menu bar had
// taken it for the keyboard (Alt) as the About dialog was opened.
//
// The window is the build run's host (fasta/BuildRun.h): FASTA runs the run
// with the window's own controls. Every handler runs through the one
// failure handler (FailureHandler.h).
//
// During a run the window takes no input, but it stays alive: at each of
// the run's safe points it repaints and answers the window system (the
// window manager's pings, its close requests, the session's end), while
// the user's input is dropped (InputDrop.h). A close asked during the run
// (the close box, Alt+F4, the window manager, logging out) is kept; the run
// ends at its next safe point and the window then closes and the program
// ends, without a question; a close that stopped the clean-up is told
// first, in a warning box, with how many .seq files were kept
// (app/CloseDuringRun.h, the rule both windows follow). The run asks at
// every 256 KiB it reads; the window takes its turn at most once in each
// turn interval.
//
// For assistive technologies the result name is labelled "Result Name" (by
// Label1, its buddy), and the log, the progress bar and the folder display
// carry names of their own.
//
// A folder dropped from the file manager onto the window is chosen as one
// confirmed in LOAD...'s picker is: the result name emptied, SeqFolder set
// and the folder shown; a file, several items or anything else dropped
// changes nothing (app/FolderDrop.h), and so does a drop during a run.
//
// The unit's shared state is no part of the window: SeqFolder, the chosen
// folder, and SeqFileList, the names the last build run listed
// (app/UnitState.h).
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <string>
#include <string_view>

#include "app/CloseDuringRun.h"
#include "app/UnitState.h"
#include "app/qt/Button.h"
#include "fasta/BuildRun.h"
#include "fasta/FileList.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QScrollArea;

namespace tw {

class TProgressBar;
class TSkinData;

inline constexpr std::string_view kPickerTitle = "Please select the folder";

class TForm1 : public QMainWindow, public BuildRunHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  QLabel *Label4;          // prompt: "Load  your sequence folder here..."
  QLabel *Label5;          // the chosen folder
  TButton *Button1;        // LOAD...: chooses the folder
  TProgressBar *pg;        // the build run's progress
  TButton *Button5;        // FASTA: runs the build run
  TButton *Button6;        // EXIT
  QPlainTextEdit *Memo1;   // the log
  TSkinData *SkinData1;    // the skin
  QLabel *Label1;          // "Result Name"
  QLineEdit *Edit1;        // the result name
  QMenuBar *MainMenu1;     // the menu bar
  QAction *Refseq1;        // the About menu item, "ABOUT ORVAN FREE SOFTWARE"
  QCheckBox *CheckBox1;    // the delete option

  void Refseq1Click();     // opens the About dialog
  void Button6Click();     // EXIT
  void Button1Click();     // LOAD...
  void Button5Click();     // FASTA
  // Fills SeqFileList with the names the build run listed in its folder.
  void LoadfileList1(const StringList &names);
  void FormCreate();
  void FormClose();

  // What the build run reads and changes on the window.
  std::string ResultName() const override;
  bool DeleteOption() const override;
  std::string SeqFolder() const override;
  void SetSeqFileList(const StringList &names) override;
  void ShowProgress(const ProgressRange &progress) override;
  void ClearLog() override;
  void AppendLog(std::string_view line) override;
  void ShowMessage(std::string_view text, MessageKind kind) override;
  bool StopRequested() override;

  // The area that holds the controls; it scrolls when the window is smaller.
  QScrollArea *ClientScroller() const { return scroller_; }

 protected:
  // One turn of the window system during a run, the user's input dropped.
  void TakeTurn();
  bool CloseAsked() const { return runClose_.CloseAsked(); }

  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  void CreateControls(QWidget *client);
  void CreateMenu();
  void SetTabOrder();
  void ApplySkin();

  // FASTA pressed: the run, then the close asked during it.
  void RunFasta();
  // A folder confirmed in the picker or dropped: SeqFolder and its display.
  void ChooseFolder(const std::string &folder);

  void KeepFocus(QWidget *now);
  void RestoreFocus();

  QScrollArea *scroller_;
  QPointer<QWidget> lastFocus_;  // the control that had the focus last
  QMetaObject::Connection focusWatch_;
  bool shown_ = false;
  CloseDuringRun runClose_;
};

}  // namespace tw
