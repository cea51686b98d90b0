#include "app/qt/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/qt/ClippedText.h"
#include "app/qt/FailureHandler.h"
#include "app/FolderCaption.h"
#include "app/FolderDrop.h"
#include "app/qt/FolderPicker.h"
#include "app/qt/InputDrop.h"
#include "app/qt/LayoutFont.h"
#include "app/qt/ModalBox.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/SkinData.h"
#include "app/qt/Unit2.h"
#include "app/qt/Utf8.h"
#include "app/WindowDesign.h"
#include "recording/RecordingHost.h"

namespace tw {

namespace {

const QSize kOuterSize{kMainWindow.outerWidth, kMainWindow.outerHeight};

// The input method the text fields name (property "ImeName"); it switches nothing.
constexpr char kImeName[] = "Chinese (Simplified) - QuanPin";

const ControlDesign &Design(std::string_view name) { return *FindControl(kMainWindow, name); }

QString CaptionOf(std::string_view name) { return FromUtf8(Design(name).caption); }

// A control of the design's table at its box, in its font.
template <typename Control, typename... Args>
Control *Place(QWidget *client, const char *name, Args &&...args) {
  const ControlDesign &design = Design(name);
  auto *control = new Control(std::forward<Args>(args)..., client);
  control->setObjectName(QString::fromLatin1(name));
  // The control's font, set on each control: a control with a style sheet
  // of its own (the skin's) would not inherit the window's.
  control->setFont(LayoutFont(design.fontPixels, design.bold));
  control->setGeometry(design.box.left, design.box.top, design.box.width, design.box.height);
  // A name for assistive technologies, where no label names the control.
  if (!design.accessibleName.empty()) control->setAccessibleName(FromUtf8(design.accessibleName));
  return control;
}

QLabel *FolderLabel(QWidget *client, const char *name) {
  auto *label = Place<QLabel>(client, name, CaptionOf(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

TButton *Button(QWidget *client, const char *name) {
  auto *button = Place<TButton>(client, name, CaptionOf(name));
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FromUtf8(kMainWindow.caption));
  setFont(LayoutFont(kMainWindow.fontPixels));
  resize(ClientSizeForOuter(kOuterSize));

  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("ClientScroller"));
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setWidgetResizable(true);
  scroller_->viewport()->setAutoFillBackground(false);

  auto *client = new QWidget;
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setAutoFillBackground(false);
  CreateControls(client);
  // The scroll range: the extent of the controls, from the client's corner.
  client->setMinimumSize(client->childrenRect().bottomRight().x() + 1,
                         client->childrenRect().bottomRight().y() + 1);
  scroller_->setWidget(client);
  setCentralWidget(scroller_);

  CreateMenu();
  SetTabOrder();
  ApplySkin();
  // Folders dropped anywhere on the window, the text fields included,
  // which would otherwise take a drop as text.
  setAcceptDrops(true);
  Edit1->setAcceptDrops(false);
  Memo1->setAcceptDrops(false);

  // During a run only the window system's requests get through; an
  // assistive technology's "press" is one of them, and would start a second
  // handler inside the run. EXIT is a close, which a run takes as such.
  const auto whenIdle = [this](void (TForm1::*handler)()) {
    return Handled([this, handler] {
      if (!runClose_.Running()) (this->*handler)();
    });
  };
  connect(Button1, &QPushButton::clicked, this, whenIdle(&TForm1::Button1Click));
  connect(Button5, &QPushButton::clicked, this, [this] { RunFasta(); });
  connect(Button6, &QPushButton::clicked, this, Handled([this] { Button6Click(); }));
  connect(Refseq1, &QAction::triggered, this, whenIdle(&TForm1::Refseq1Click));
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget *, QWidget *now) { KeepFocus(now); });

  RunHandler([this] { FormCreate(); });
}

// The controls, deleted after this, move the focus as they go.
TForm1::~TForm1() { disconnect(focusWatch_); }

void TForm1::CreateControls(QWidget *client) {
  Label4 = FolderLabel(client, "Label4");
  Label5 = FolderLabel(client, "Label5");
  Button1 = Button(client, "Button1");
  pg = Place<TProgressBar>(client, "pg");
  Button5 = Button(client, "Button5");
  Button6 = Button(client, "Button6");

  Memo1 = Place<QPlainTextEdit>(client, "Memo1");
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setTabChangesFocus(true);
  Memo1->setProperty("ImeName", QString::fromLatin1(kImeName));

  Label1 = Place<QLabel>(client, "Label1", CaptionOf("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Edit1 = Place<QLineEdit>(client, "Edit1");
  Edit1->setMaxLength(std::numeric_limits<int>::max());
  Edit1->setProperty("ImeName", QString::fromLatin1(kImeName));
  // The field's accessible name is its label's caption. The caption holds
  // no "&", so the buddy brings no keyboard shortcut.
  Label1->setBuddy(Edit1);

  CheckBox1 = Place<QCheckBox>(client, "CheckBox1", CaptionOf("CheckBox1"));
}

void TForm1::CreateMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setFont(LayoutFont(kMainWindow.fontPixels));
  Refseq1 = MainMenu1->addAction(FromUtf8(kMainWindow.menuItem));
  Refseq1->setObjectName(QStringLiteral("Refseq1"));
}

void TForm1::SetTabOrder() {
  const std::vector<const ControlDesign *> order = TabOrder(kMainWindow);
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(findChild<QWidget *>(FromUtf8(order[i - 1]->name)),
                         findChild<QWidget *>(FromUtf8(order[i]->name)));
}

void TForm1::ApplySkin() {
  SkinData1 = new TSkinData(this);
  SkinData1->setObjectName(QStringLiteral("SkinData1"));
  SkinData1->Active = true;
  SkinData1->SkinControls =
      TSkinData::xcMainMenu | TSkinData::xcPopupMenu | TSkinData::xcToolbar |
      TSkinData::xcControlbar | TSkinData::xcCombo | TSkinData::xcCheckBox |
      TSkinData::xcRadioButton | TSkinData::xcProgress | TSkinData::xcScrollbar |
      TSkinData::xcEdit | TSkinData::xcButton | TSkinData::xcBitBtn | TSkinData::xcSpeedButton |
      TSkinData::xcSpin | TSkinData::xcPanel | TSkinData::xcGroupBox | TSkinData::xcStatusBar |
      TSkinData::xcTab | TSkinData::xcTrackBar | TSkinData::xcSystemMenu;
  SkinData1->Options = TSkinData::xoPreview | TSkinData::xoToolbarBK;
  SkinData1->SkinFormtype = TSkinData::sfMainform;
  SkinData1->MenuUpdate = true;
  SkinData1->MenuMerge = false;
  SkinData1->DisableTag = 99;
  SkinData1->Attach(this);
}

void TForm1::FormCreate() { unit1::FormCreateState(); }

void TForm1::FormClose() { unit1::FormCloseState(); }

void TForm1::Button6Click() { close(); }

void TForm1::Refseq1Click() {
  frmabout = new Tfrmabout(this);
  frmabout->ShowModal();
}

void TForm1::Button1Click() {
  Edit1->clear();
  const std::optional<std::string> folder = PickFolder(kPickerTitle, this);
  if (folder) ChooseFolder(*folder);
}

void TForm1::ChooseFolder(const std::string &folder) {
  unit1::SetSeqFolder(folder);
  Label5->setText(FromUtf8(FolderCaption(folder)));
  // For a screen reader, whole and without the display's line break.
  Label5->setAccessibleDescription(FromUtf8(folder));
  // The box never grows: a path that does not fit is shown whole on hover.
  Label5->setToolTip(TextClipped(*Label5) ? FromUtf8(folder) : QString());
}

void TForm1::Button5Click() { RunRecorded(*this); }

void TForm1::RunFasta() {
  if (runClose_.Running()) return;
  // Its boxes, a failure's included, are dismissed when it returns.
  const CloseDuringRun::RunEnd end =
      runClose_.Run([this] { Button5Click(); }, [](std::string_view text) { ShowErrorBox(text); });
  if (end.tell) ShowWarningBox(*end.tell);
  if (end.close) close();
}

void TForm1::LoadfileList1(const StringList &names) { unit1::FillSeqFileList(names); }

std::string TForm1::ResultName() const { return ToUtf8(Edit1->text()); }

bool TForm1::DeleteOption() const { return CheckBox1->isChecked(); }

std::string TForm1::SeqFolder() const { return unit1::SeqFolder(); }

void TForm1::SetSeqFileList(const StringList &names) { LoadfileList1(names); }

void TForm1::ShowProgress(const ProgressRange &progress) { pg->Show(progress); }

void TForm1::ClearLog() { Memo1->clear(); }

void TForm1::AppendLog(std::string_view line) { Memo1->appendPlainText(FromUtf8(line)); }

void TForm1::ShowMessage(std::string_view text, MessageKind) { ::tw::ShowMessage(text); }

// The window system's requests only: repaints, the window manager's pings
// and close requests, the session's end. The user's input given during the
// run is dropped (InputDrop.h), so that nothing clicked or typed then acts
// once the run has ended.
bool TForm1::StopRequested() {
  return runClose_.StopRequested([this] { TakeTurn(); });
}

void TForm1::TakeTurn() {
  const InputDrop dropped;
  QCoreApplication::processEvents();
}

void TForm1::showEvent(QShowEvent *event) {
  if (!shown_) {
    shown_ = true;
    CentreOnScreen(this);
  }
  QMainWindow::showEvent(event);
}

void TForm1::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RestoreFocus();
  QMainWindow::changeEvent(event);
}

void TForm1::KeepFocus(QWidget *now) {
  if (now != nullptr && scroller_->isAncestorOf(now)) lastFocus_ = now;
}

void TForm1::RestoreFocus() {
  QWidget *focus = focusWidget();
  const bool lost = focus == nullptr || focus == MainMenu1 || !focus->isVisible();
  if (lost && lastFocus_ != nullptr) lastFocus_->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

// The folder a drop would choose, or nothing; never during a run or while a
// modal window is open.
std::optional<std::string> FolderOf(const QDropEvent &event, bool running) {
  if (running || QApplication::activeModalWidget() != nullptr) return std::nullopt;
  std::vector<std::string> items;
  for (const QUrl &url : event.mimeData()->urls())
    items.push_back(url.isLocalFile() ? ToUtf8(url.toLocalFile()) : std::string());
  return DroppedFolder(items,
                       [](const std::string &path) { return QFileInfo(FromUtf8(path)).isDir(); });
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (FolderOf(*event, runClose_.Running())) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent *event) {
  if (FolderOf(*event, runClose_.Running())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  const std::optional<std::string> folder = FolderOf(*event, runClose_.Running());
  if (!folder) return;
  event->acceptProposedAction();
  RunHandler([&] {
    Edit1->clear();
    ChooseFolder(*folder);
  });
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!runClose_.AskClose()) {
    // The run ends at its next safe point; RunFasta closes the window then.
    event->ignore();
    return;
  }
  RunHandler([this] { FormClose(); });
  event->accept();
}

}  // namespace tw
