#include "app/qt/BoxDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "app/qt/ScreenPlacement.h"

namespace tw {
namespace {

constexpr int kMargin = 12;
constexpr int kIconGap = 10;       // between the stop icon and the text
constexpr int kButtonGap = 14;     // between the text and the button
constexpr QSize kButtonSize{75, 23};
// The title bar beside the caption: the window's icon and the window
// manager's buttons (minimise, maximise and close: some window managers,
// openbox for one, show all three whatever a box asks for), each about as
// wide as the bar is high, and two more for the gaps and the caption's own
// padding. (Openbox's default theme shows a caption whole from 5.4 bar
// heights beyond the caption's width on.)
constexpr int kTitleBarSlots = 6;

// The least outer width that shows the caption whole in the title bar:
// the caption in the title bar's (bold) font, and room for the window's
// icon and the window manager's buttons, measured in title bar heights.
int CaptionRoom(const QString &caption, const QFont &font, int titleBarHeight) {
  QFont title = font;
  title.setBold(true);
  const QFontMetrics metrics(title);
  // A platform that reports a frame without a title bar (Qt's offscreen
  // one) still gets room for a bar that holds the caption.
  const int bar = std::max(titleBarHeight, metrics.height() + 4);
  return metrics.horizontalAdvance(caption) + kTitleBarSlots * bar;
}

// The box as assistive technologies see it: an alert, named by its caption,
// its message as its description (and read out whole from its text label).
class BoxAccessible : public QAccessibleWidget {
 public:
  explicit BoxAccessible(BoxDialog *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text kind) const override {
    const auto *box = static_cast<const BoxDialog *>(widget());
    switch (kind) {
      case QAccessible::Name: return box->windowTitle();
      case QAccessible::Description: return box->textLabel()->text();
      default: return QAccessibleWidget::text(kind);
    }
  }
};

QAccessibleInterface *BoxAccessibleFactory(const QString &className, QObject *object) {
  if (className != QLatin1String(BoxDialog::staticMetaObject.className())) return nullptr;
  return new BoxAccessible(static_cast<BoxDialog *>(object));
}

}  // namespace

int BoxDialog::TextWidthLimit(const QWidget *owner) {
  const QScreen *screen = ScreenOf(owner);
  return screen != nullptr ? screen->geometry().width() / 2 : 400;
}

BoxDialog::BoxDialog(const BoxRequest &request, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ModalBox"));
  QAccessible::installFactory(BoxAccessibleFactory);  // once: a factory is kept once
  setWindowTitle(request.caption);
  setModal(true);

  auto *body = new QHBoxLayout;
  body->setSpacing(kIconGap);
  if (request.kind != BoxKind::Message) {
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("BoxIcon"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QStyle::StandardPixmap image = request.kind == BoxKind::Error
                                             ? QStyle::SP_MessageBoxCritical
                                             : QStyle::SP_MessageBoxWarning;
    icon_->setPixmap(style()->standardIcon(image, nullptr, this).pixmap(size, size));
    icon_->setAlignment(Qt::AlignTop);
    body->addWidget(icon_, 0, Qt::AlignTop);
  }

  text_ = new QLabel(request.text, this);
  text_->setObjectName(QStringLiteral("BoxText"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  const int limit = TextWidthLimit(owner);
  const QRect needed = QFontMetrics(text_->font())
                           .boundingRect(QRect(0, 0, limit, 0), Qt::TextWordWrap, request.text);
  text_->setFixedWidth(std::clamp(needed.width() + 1, 1, limit));
  body->addWidget(text_, 1, Qt::AlignVCenter);

  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(QStringLiteral("BoxOk"));
  ok_->setFixedSize(kButtonSize);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Esc rejects a QDialog: the OK button is the escape button too.

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addStretch();

  // The frame the window manager gave the last window stands in for this
  // box's own, which it reports only once the box is on screen.
  QMargins frame = FrameOf(this);
  if (frame.isNull()) frame = kAssumedFrame;
  const int captionWidth =
      CaptionRoom(request.caption, font(), frame.top()) - frame.left() - frame.right();

  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(0);
  layout->addLayout(body);
  layout->addSpacing(kButtonGap);
  layout->addLayout(buttons);
  layout->addSpacerItem(new QSpacerItem(std::max(0, captionWidth - 2 * kMargin), 0,
                                        QSizePolicy::Fixed, QSizePolicy::Fixed));

  adjustSize();
}

void BoxDialog::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
  // Screen readers announce an alert as it appears.
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace tw
