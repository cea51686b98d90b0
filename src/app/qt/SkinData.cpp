/*
 * Reads the compiled skin once, at construction, into style sheets keyed by section name, and
 * gives each widget the sheet of its kind. KindOf sorts a widget into a kind, or none, and
 * SectionName turns that kind into the section's key. Attach paints the form and every child it
 * already has, then installs an application-wide event filter. Through that filter, widgets
 * polished later are painted too, when they lie under the form. form_ is a QPointer, so once the
 * form is destroyed the filter paints nothing more.
 */
#include "app/qt/SkinData.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/qt/AppResources.h"

namespace tw {
namespace {

constexpr char kFormSection[] = "form";

// Lines before the first heading belong to no section and are dropped. A heading that appears
// twice appends to the same section. A resource that cannot be opened yields an empty hash, so
// every Section is then empty.
QHash<QString, QString> ReadSections(const QString &resource) {
  QFile file(resource);
  QHash<QString, QString> sections;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return sections;
  static const QRegularExpression heading(QStringLiteral(R"(^/\*\s*@section\s+(\w+)\s*\*/\s*$)"));
  QString current;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = heading.match(line);
    if (match.hasMatch()) {
      current = match.captured(1);
    } else if (!current.isEmpty()) {
      sections[current].append(line).append(QLatin1Char('\n'));
    }
  }
  // Removes the newline appended after each section's last line, and any blank lines around the
  // sheet.
  for (QString &sheet : sections) sheet = sheet.trimmed();
  return sections;
}

// A line edit that is part of a combo or spin box belongs to that box.
bool InsideCompound(const QWidget *widget) {
  // Only the direct parent is checked.
  const QWidget *parent = widget->parentWidget();
  return qobject_cast<const QComboBox *>(parent) != nullptr ||
         qobject_cast<const QAbstractSpinBox *>(parent) != nullptr;
}

}  // namespace

TSkinData::TSkinData(QObject *parent) : QObject(parent) {
  EnsureAppResources();
  sections_ = ReadSections(QString::fromLatin1(kSkinResource));
}

// QPlainTextEdit, QTextEdit, QScrollBar and QProgressBar are matched before the final QFrame test.
std::optional<TSkinData::SkinControl> TSkinData::KindOf(const QWidget *widget) {
  if (qobject_cast<const QMenuBar *>(widget)) return xcMainMenu;
  if (qobject_cast<const QMenu *>(widget)) return xcPopupMenu;
  if (qobject_cast<const QToolBar *>(widget)) return xcToolbar;
  if (qobject_cast<const QComboBox *>(widget)) return xcCombo;
  if (qobject_cast<const QCheckBox *>(widget)) return xcCheckBox;
  if (qobject_cast<const QRadioButton *>(widget)) return xcRadioButton;
  if (qobject_cast<const QProgressBar *>(widget)) return xcProgress;
  if (qobject_cast<const QScrollBar *>(widget)) return xcScrollbar;
  if (qobject_cast<const QAbstractSpinBox *>(widget)) return xcSpin;
  if (qobject_cast<const QLineEdit *>(widget))
    return InsideCompound(widget) ? std::nullopt : std::optional(xcEdit);
  if (qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget))
    return xcEdit;
  // A push button that shows an icon is skinned as xcBitBtn instead of xcButton.
  if (auto *button = qobject_cast<const QPushButton *>(widget))
    return button->icon().isNull() ? xcButton : xcBitBtn;
  if (qobject_cast<const QToolButton *>(widget)) return xcSpeedButton;
  if (qobject_cast<const QGroupBox *>(widget)) return xcGroupBox;
  if (qobject_cast<const QStatusBar *>(widget)) return xcStatusBar;
  if (qobject_cast<const QTabBar *>(widget) || qobject_cast<const QTabWidget *>(widget))
    return xcTab;
  if (qobject_cast<const QSlider *>(widget)) return xcTrackBar;
  // A plain frame is a panel; labels and the like are frames of a subclass.
  if (qstrcmp(widget->metaObject()->className(), "QFrame") == 0) return xcPanel;
  return std::nullopt;
}

QString TSkinData::SectionName(SkinControl kind) {
  static const QHash<SkinControl, QString> names = {
      {xcMainMenu, QStringLiteral("xcMainMenu")},
      {xcPopupMenu, QStringLiteral("xcPopupMenu")},
      {xcToolbar, QStringLiteral("xcToolbar")},
      {xcControlbar, QStringLiteral("xcControlbar")},
      {xcCombo, QStringLiteral("xcCombo")},
      {xcCheckBox, QStringLiteral("xcCheckBox")},
      {xcRadioButton, QStringLiteral("xcRadioButton")},
      {xcProgress, QStringLiteral("xcProgress")},
      {xcScrollbar, QStringLiteral("xcScrollbar")},
      {xcEdit, QStringLiteral("xcEdit")},
      {xcButton, QStringLiteral("xcButton")},
      {xcBitBtn, QStringLiteral("xcBitBtn")},
      {xcSpeedButton, QStringLiteral("xcSpeedButton")},
      {xcSpin, QStringLiteral("xcSpin")},
      {xcPanel, QStringLiteral("xcPanel")},
      {xcGroupBox, QStringLiteral("xcGroupBox")},
      {xcStatusBar, QStringLiteral("xcStatusBar")},
      {xcTab, QStringLiteral("xcTab")},
      {xcTrackBar, QStringLiteral("xcTrackBar")},
      {xcSystemMenu, QStringLiteral("xcSystemMenu")},
  };
  // A kind missing from the table gives an empty QString.
  return names.value(kind);
}

QString TSkinData::Section(const QString &name) const { return sections_.value(name); }

// Does nothing while Active is false or for a null form. Setting Active later does not repaint
// anything; Attach must be called again.
void TSkinData::Attach(QWidget *form) {
  if (!Active || form == nullptr) return;
  form_ = form;
  if (SkinFormtype == sfMainform && !Exempt(form))
    form->setStyleSheet(Section(QString::fromLatin1(kFormSection)));
  // findChildren is recursive, so the menu bar and menus parented under the form are painted here
  // as well.
  for (QWidget *widget : form->findChildren<QWidget *>()) Paint(widget);
  qApp->installEventFilter(this);
}

bool TSkinData::Exempt(const QWidget *widget) const {
  bool tagged = false;
  // A missing property, or one that does not convert to an int, leaves the widget skinned. A tag
  // of 99 given as the string "99" still converts and exempts it.
  const int tag = widget->property("tag").toInt(&tagged);
  return tagged && tag == DisableTag;
}

bool TSkinData::OnForm(const QWidget *widget) const {
  // The walk starts at the widget itself.
  for (const QWidget *w = widget; w != nullptr; w = w->parentWidget())
    if (w == form_) return true;
  return false;
}

void TSkinData::Paint(QWidget *widget) const {
  const std::optional<SkinControl> kind = KindOf(widget);
  if (!kind || !SkinControls.testFlag(*kind) || Exempt(widget)) return;
  const QString sheet = Section(SectionName(*kind));
  // Leaves a widget alone when it already carries its section's sheet, so repeated polishing does
  // no extra work.
  if (widget->styleSheet() == sheet) return;
  // A style sheet without fonts would reset the control's font to the
  // application's; the skin changes colours and frames, not fonts.
  const QFont font = widget->font();
  widget->setStyleSheet(sheet);
  widget->setFont(font);
}

bool TSkinData::eventFilter(QObject *watched, QEvent *event) {
  // Controls made after Attach are painted before they are first shown.
  if (event->type() == QEvent::Polish && form_ != nullptr && watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(watched);
    // The form is skipped because it takes the "form" section in Attach rather than a control's
    // section.
    if (widget != form_ && OnForm(widget)) Paint(widget);
  }
  // The filter only observes; it never consumes an event.
  return QObject::eventFilter(watched, event);
}

}  // namespace tw
