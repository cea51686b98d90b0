/*
 * Builds the main window from the kMainWindow design table, lays its controls out at the monitor's
 * resolution, scrolls them as one group and routes its messages. Button clicks arrive as
 * WM_COMMAND and go through Command to Run or RunFasta. Both keep busy_ set for the whole handler,
 * so a nested message loop (the About dialog's, or TakeTurn's during a build) starts no second
 * handler and ignores drops. While a build runs, StopRequested hands TakeTurn to runClose_, and a
 * close asked for then is carried out by a WM_CLOSE posted once busy_ is clear. The constructor
 * calls Lay before FormCreate, so layout_ exists before anything scrolls or draws.
 */
#include "app/win32/Unit1.h"

#include <functional>
#include <optional>
#include <vector>

#include "app/FolderCaption.h"
#include "app/FolderDrop.h"
#include "app/HandlerRule.h"
#include "app/UnitState.h"
#include "app/win32/Boxes.h"
#include "app/win32/DesignLabel.h"
#include "app/win32/FolderPicker.h"
#include "app/win32/Unit2.h"
#include "platform/Utf16.h"
#include "recording/RecordingHost.h"

namespace tw::win32 {
namespace {

// Create and the frame sizing in Show and WM_DPICHANGED use the same styles; they must agree, or
// the client area would not match the design's size.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// The window class that ClassOf picks for a design kind, and the styles added to the WS_CHILD |
// WS_VISIBLE that CreateControls gives every control.
struct ControlClass {
  const wchar_t *name;
  DWORD style;
  DWORD exStyle;
};

ControlClass ClassOf(const ControlDesign &design) {
  switch (design.kind) {
    case ControlKind::Label:
      // A folder label wraps and centres its lines vertically, which a
      // static control does not do by itself: the window draws it.
      return {L"STATIC", design.centredVertically ? kDesignLabelStyle
                                                  : DWORD{SS_LEFTNOWORDWRAP | SS_NOPREFIX},
              0};
    case ControlKind::Button:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::Edit:
      return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Memo:
      return {L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, 0, 0};
  }
  // Reached only by a kind value outside the cases above, which becomes a plain static control.
  return {L"STATIC", 0, 0};
}

// Found by pointer difference, so `design` must be an element of kMainWindow.controls itself, not
// a copy.
MainControl::Index IndexOf(const ControlDesign &design) {
  return static_cast<MainControl::Index>(&design - kMainWindow.controls.data());
}

// For example, the table's third entry has index 2 and, with kMainFirstId at 100, id 102.
int IdOf(const ControlDesign &design) { return kMainFirstId + static_cast<int>(IndexOf(design)); }

// Alt+F4: the user's wish to close the window, from the keyboard, whose
// keys go to the control that has the focus.
bool AsksToClose(const MSG &message) {
  // F4 arrives as WM_SYSKEYDOWN only while Alt is held; F4 alone is WM_KEYDOWN and is not matched.
  return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4;
}

// The user's input that a window busy with a run drops: the keyboard's
// (Alt+F4 is taken as a close before), the mouse's on the controls, in the
// client area and on the menu bar. The frame and the title bar take
// theirs: the window can be moved, sized, minimised, maximised and closed.
bool DroppedDuringRun(const MSG &message, HWND window) {
  const UINT m = message.message;
  if (m >= WM_KEYFIRST && m <= WM_KEYLAST) return true;
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) return true;
  const bool frame = (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK) || m == WM_NCMOUSEHOVER ||
                     m == WM_NCMOUSELEAVE;
  // A non-client mouse message is dropped when it is aimed at any other window, or at this
  // window's menu bar (HTMENU). This window's caption, borders and own scroll bars keep working.
  return frame && (message.hwnd != window || message.wParam == HTMENU);
}

void ShowError(std::string_view text) { ShowErrorBox(text); }

// Sets a flag for as long as it lives.
class Flagged {
 public:
  explicit Flagged(bool &flag) : flag_(flag) { flag_ = true; }
  // Resets to false rather than to the earlier value; Run and RunFasta make one only after
  // checking that busy_ is false.
  ~Flagged() { flag_ = false; }
  Flagged(const Flagged &) = delete;
  Flagged &operator=(const Flagged &) = delete;

 private:
  bool &flag_;
};

}  // namespace

TForm1::TForm1() {
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, kAboutCommand, Widen(kMainWindow.menuItem).c_str());
  // Once Create succeeds, the menu belongs to the window and is destroyed with it. If Create
  // throws, the menu is destroyed here before the exception goes on.
  try {
    Create(kExStyle, kMainWindow.caption, kStyle, nullptr, menu);
  } catch (...) {
    DestroyMenu(menu);
    throw;
  }
  // Lay places, sizes and sets fonts on the controls, so they must exist first.
  CreateControls();
  Lay(DpiOf(window_));
  // Without this, the shell sends the window no WM_DROPFILES.
  DragAcceptFiles(window_, TRUE);
  FormCreate();
}

void TForm1::CreateControls() {
  // In the design's order of declaration, which is the window order: Tab
  // visits the tab stops in it, which is the design's tab order, and
  // Windows's accessibility names a field by the label just before it.
  // A field no label names gets one, hidden, with its accessible name.
  for (const ControlDesign &design : kMainWindow.controls) {
    // Only a control that is not a Label and has an accessible name gets a hidden label. It is
    // made without WS_VISIBLE and at zero size, with id kMainNameFirstId plus the control's index,
    // e.g. 157 for the eighth entry.
    if (!design.accessibleName.empty() && design.kind != ControlKind::Label) {
      MakeWindow(0, L"STATIC", design.accessibleName, WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                 0, window_,
                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMainNameFirstId + IndexOf(design))),
                 nullptr);
    }
    const ControlClass kind = ClassOf(design);
    // Made at zero size; Lay places it. Its id is what Command compares against.
    controls_[IndexOf(design)] = MakeWindow(
        kind.exStyle, kind.name, design.caption, WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(design))), nullptr);
  }
  // The text fields hold as much as the system lets them.
  SendMessageW(Control(MainControl::Edit1), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(Control(MainControl::Memo1), EM_SETLIMITTEXT, 0, 0);
}

void TForm1::Lay(UINT dpi) {
  auto layout = std::make_unique<Layout>(dpi);
  for (const ControlDesign &design : kMainWindow.controls) {
    const RECT box = layout->Box(design.box);
    HWND control = Control(IndexOf(design));
    // Offset by the scroll: a control whose box starts at 40 while scrolled_.y is 30 is placed at
    // 10.
    SetWindowPos(control, nullptr, box.left - scrolled_.x, box.top - scrolled_.y,
                 box.right - box.left, box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(layout->Font(design.fontPixels, design.bold)), TRUE);
  }
  layout_ = std::move(layout);  // the old fonts go once no control uses them
  // The scroll range depends on the new scale, so the bars are updated after the controls are
  // placed.
  UpdateScrollBars();
}

void TForm1::UpdateScrollBars() {
  RECT client;
  GetClientRect(window_, &client);
  const DesignBox extent = ControlExtent(kMainWindow);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  // A bar whose page holds the whole range hides itself.
  info.nMax = layout_->Scaled(extent.width) - 1;
  // For example, with a scaled extent 600 wide the range is 0..599; a client 500 wide makes the
  // page 500, so the thumb can reach 100.
  info.nPage = static_cast<UINT>(client.right);
  SetScrollInfo(window_, SB_HORZ, &info, TRUE);
  info.nMax = layout_->Scaled(extent.height) - 1;
  info.nPage = static_cast<UINT>(client.bottom);
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  // A larger client or smaller extent can pull the positions back toward 0; ScrollTo then moves
  // the controls by the difference.
  ScrollTo({GetScrollPos(window_, SB_HORZ), GetScrollPos(window_, SB_VERT)});
}

void TForm1::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  // One line step is 8 design units at the current scale.
  const int line = layout_->Scaled(8);
  const int page = static_cast<int>(info.nPage);
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    // The drag and its end both use the tracked position, so the controls follow the thumb while
    // it moves.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    // SetScrollInfo holds the position to nMax - nPage + 1, e.g. 599 - 500 + 1 = 100.
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, bar, &info, TRUE);
  position = GetScrollPos(window_, bar);  // within the range
  ScrollTo(bar == SB_HORZ ? POINT{position, scrolled_.y} : POINT{scrolled_.x, position});
}

void TForm1::ScrollTo(POINT position) {
  // The shift is old minus new: moving from 0 to 100 gives down = -100, moving the controls up 100
  // pixels.
  const int right = scrolled_.x - position.x;
  const int down = scrolled_.y - position.y;
  if (right == 0 && down == 0) return;
  // Stored before the controls move, so a later Lay subtracts the same offset they now have.
  scrolled_ = position;
  // SW_SCROLLCHILDREN moves the child controls with the client area; the uncovered strip is
  // invalidated and erased.
  ScrollWindowEx(window_, right, down, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TForm1::Show(int showCommand) {
  // Sized and placed before ShowWindow, so the window first appears at its final size and place.
  const RECT outer = layout_->CentredWindow(kMainWindow, kStyle, kExStyle, true, window_);
  SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

bool TForm1::PreTranslate(const MSG &message) {
  if (message.message != WM_KEYDOWN) return false;
  // wParam is nonzero while Shift is down (the high bit of GetKeyState), which WM_NEXTDLGCTL takes
  // as a step back. lParam FALSE lets the handler find the tab stop itself.
  if (message.wParam == VK_TAB && message.hwnd == Control(MainControl::Memo1)) {
    SendMessageW(window_, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) != 0, FALSE);
    return true;
  }
  if (message.wParam == VK_RETURN) {
    // BM_CLICK sends the same BN_CLICKED that a mouse click does. On any other control, Enter goes
    // on to IsDialogMessageW.
    for (const MainControl::Index button :
         {MainControl::Button1, MainControl::Button5, MainControl::Button6}) {
      if (message.hwnd == Control(button)) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
      }
    }
  }
  return false;
}

void TForm1::Run(void (TForm1::*handler)()) {
  Run([this, handler] { (this->*handler)(); });
}

void TForm1::Run(const std::function<void()> &handler) {
  if (busy_) return;  // a modal window's loop does not start a second handler
  const Flagged busy(busy_);
  // busy_ stays set until RunHandled returns, also through the About dialog's own loop, so a
  // handler reached from that loop returns at once.
  RunHandled(handler, ShowError);
}

void TForm1::RunFasta() {
  if (busy_) return;
  // Declared outside the block so busy_ is cleared before the close is posted.
  CloseDuringRun::RunEnd end;
  {
    const Flagged busy(busy_);
    end = runClose_.Run([this] { Button5Click(); }, ShowError);
    // Shown while busy_ is still set, so nothing starts from the box's own loop.
    if (end.tell) ShowWarningBox(*end.tell);
  }
  // Posted rather than handled here: it arrives after busy_ is clear, so WM_CLOSE gets past its
  // busy_ check.
  if (end.close) PostMessageW(window_, WM_CLOSE, 0, 0);
}

HWND TForm1::LastFocus() const {
  // IsWindow guards against a remembered control that no longer exists.
  return lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : Control(MainControl::Button1);
}

void TForm1::Command(int id) {
  // A BN_CLICKED from any other control, such as the check box toggling itself, matches no button
  // and does nothing.
  const auto is = [id](MainControl::Index button) {
    return id == IdOf(kMainWindow.controls[button]);
  };
  if (is(MainControl::Button1)) Run(&TForm1::Button1Click);
  if (is(MainControl::Button5)) RunFasta();
  if (is(MainControl::Button6)) Run(&TForm1::Button6Click);
}

void TForm1::FormCreate() {
  unit1::FormCreateState();
  RecordLine("FormCreate");
}

void TForm1::FormClose() {
  unit1::FormCloseState();
  RecordLine("FormClose");
}

// Goes through WM_CLOSE like the close box. The message arrives after Run has cleared busy_, so
// the busy check does not drop it.
void TForm1::Button6Click() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void TForm1::Refseq1Click() {
  // The dialog's modal loop runs inside Run, so busy_ stays set while it is open.
  Tfrmabout dialog(window_);
  dialog.ShowModal();
}

void TForm1::Button1Click() {
  // The result name is emptied before the picker opens, even if the picker is then cancelled.
  SetWindowTextW(Control(MainControl::Edit1), L"");
  const std::optional<std::string> folder = PickFolder(kPickerTitle, window_);
  RecordLine(folder ? "PickFolder " + Quoted(*folder) : std::string("PickFolder cancelled"));
  if (folder) ChooseFolder(*folder);
}

void TForm1::ChooseFolder(const std::string &folder) {
  unit1::SetSeqFolder(folder);
  SetWindowTextW(Control(MainControl::Label5), Widen(FolderCaption(folder)).c_str());
  // The window draws this label itself, so the whole label is invalidated and erased to show the
  // new caption.
  InvalidateRect(Control(MainControl::Label5), nullptr, TRUE);
}

void TForm1::DropFiles(HDROP drop) {
  std::vector<std::string> items;
  // Index 0xFFFFFFFF asks for the number of dropped items.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length query excludes the terminating null, hence one more; the buffer is then cut to
    // the length copied.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    items.push_back(Narrow(path));
  }
  // Released before any early return, so the drop is freed on every path.
  DragFinish(drop);
  // Not during a handler: a run, or a modal window over this one.
  if (busy_) return;
  // A path counts as a folder only when its attributes can be read and include the directory bit.
  const std::optional<std::string> folder = DroppedFolder(items, [](const std::string &path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  });
  RecordLine(folder ? "DropFolder " + Quoted(*folder) : std::string("DropFolder none"));
  if (!folder) return;
  Run([this, &folder] {
    SetWindowTextW(Control(MainControl::Edit1), L"");
    ChooseFolder(*folder);
  });
}

void TForm1::Button5Click() { RunRecorded(*this); }

void TForm1::LoadfileList1(const StringList &names) { unit1::FillSeqFileList(names); }

std::string TForm1::ResultName() const { return Narrow(WindowText(Control(MainControl::Edit1))); }

bool TForm1::DeleteOption() const {
  return SendMessageW(Control(MainControl::CheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string TForm1::SeqFolder() const { return unit1::SeqFolder(); }

void TForm1::ShowProgress(const ProgressRange &progress) {
  HWND bar = Control(MainControl::pg);
  // PBM_SETRANGE32 takes the minimum in wParam and the maximum in lParam.
  SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(progress.Min()),
               static_cast<LPARAM>(progress.Max()));
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(progress.Position()), 0);
  // Painted at once, because during a build the queue is served only at the run's turns.
  UpdateWindow(bar);
}

void TForm1::ClearLog() { SetWindowTextW(Control(MainControl::Memo1), L""); }

void TForm1::AppendLog(std::string_view line) {
  HWND memo = Control(MainControl::Memo1);
  const int end = GetWindowTextLengthW(memo);
  // Only a non-empty log gets a line break first: "a" then "b" gives "a\r\nb", with no blank first
  // line.
  const std::wstring text = (end > 0 ? L"\r\n" : L"") + Widen(line);
  // An empty selection at the end, replaced, appends without setting the earlier text again.
  SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  UpdateWindow(memo);
}

void TForm1::ShowMessage(std::string_view text, MessageKind) { ShowMessageBox(text); }

bool TForm1::StopRequested() {
  // TakeTurn is handed to runClose_.StopRequested, whose answer is the run's.
  return runClose_.StopRequested([this] { TakeTurn(); });
}

void TForm1::TakeTurn() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // A WM_QUIT taken here is posted again, so the program's own loop still sees it; the run is
      // asked to stop.
      PostQuitMessage(static_cast<int>(message.wParam));
      runClose_.AskClose();
      return;
    }
    if (AsksToClose(message)) {
      runClose_.AskClose();
    } else if (!DroppedDuringRun(message, window_)) {
      // Dispatched without TranslateMessage: no WM_CHAR is made from the keys that pass.
      DispatchMessageW(&message);
    }
  }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // A menu item has lParam 0 and code 0; a control's notification carries its handle in
      // lParam.
      if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) == kAboutCommand) {
        Run(&TForm1::Refseq1Click);
      } else if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
        Command(LOWORD(wParam));
      }
      return 0;
    case WM_NEXTDLGCTL: {
      // The dialog manager's message, which Tab sends (IsDialogMessageW).
      HWND next = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                              : GetNextDlgTabItem(window_, GetFocus(), wParam != 0);
      if (next == nullptr) return 0;
      SetFocus(next);
      // Entering a text field this way selects its whole text, as a dialog does.
      if (next == Control(MainControl::Edit1) || next == Control(MainControl::Memo1))
        SendMessageW(next, EM_SETSEL, 0, -1);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        SetFocus(LastFocus());
      }
      return 0;
    case WM_SETFOCUS:
      SetFocus(LastFocus());
      return 0;
    case WM_DRAWITEM:
      DrawDesignLabel(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam), kMainWindow, kMainFirstId,
                      *layout_);
      return TRUE;
    case WM_SIZE:
      // WM_SIZE can arrive during Create, before Lay has made layout_.
      if (layout_ != nullptr) UpdateScrollBars();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;
    case WM_DPICHANGED: {
      // Laid out afresh at the new resolution, scrolled back to the corner.
      scrolled_ = {0, 0};
      SetScrollPos(window_, SB_HORZ, 0, FALSE);
      SetScrollPos(window_, SB_VERT, 0, FALSE);
      Lay(HIWORD(wParam));
      const auto &suggested = *reinterpret_cast<const RECT *>(lParam);
      RECT outer{0, 0, layout_->Scaled(kMainWindow.clientWidth),
                 layout_->Scaled(kMainWindow.clientHeight)};
      // The size comes from the design's client area at the new scale; only the suggested
      // rectangle's position is used.
      AdjustForDpi(outer, kStyle, true, kExStyle, HIWORD(wParam));
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      // EXIT, the close box, the system menu, Alt+F4. During a run the run
      // is asked to stop, and the window closes once it has.
      if (!runClose_.AskClose() || busy_) return 0;
      // FormClose runs as a handler of its own; only then is the window destroyed.
      Run(&TForm1::FormClose);
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Ends the program's message loop with exit code 0.
      PostQuitMessage(0);
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace tw::win32
