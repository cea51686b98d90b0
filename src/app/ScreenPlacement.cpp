#include "app/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tw {
namespace {

// Qt under X11 works a frame out from the window manager's frame window,
// which is briefly 1 x 1 while the window manager takes a window on: the
// margins then come out negative, and are no frame.
bool Reported(const QMargins &frame) {
  return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
         frame.bottom() >= 0;
}

QMargins &LastReportedFrame() {
  static QMargins frame;
  return frame;
}

void Centre(QWidget *window, const QMargins &frame) {
  const QRect area = ScreenArea(window);
  const QSize outer = window->size().grownBy(frame);
  const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
  const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
  window->setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), window->size()));
}

// Watches a window that was centred with a frame the platform had not yet
// reported, and centres it again with the real frame. It goes once the
// window is first exposed: from then on the window is the user's to move.
class Recentring : public QObject {
  Q_OBJECT

 public:
  Recentring(QWidget *window, const QMargins &used)
      : QObject(window), window_(window), used_(used) {
    window->windowHandle()->installEventFilter(this);
  }

  void Used(const QMargins &frame) { used_ = frame; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
      case QEvent::Expose:
        break;
      default:
        return false;
    }
    auto *handle = static_cast<QWindow *>(watched);
    const QMargins frame = handle->frameMargins();
    if (window_ != nullptr && Reported(frame) && frame != used_) {
      used_ = frame;
      LastReportedFrame() = frame;
      Centre(window_, frame);
    }
    if (event->type() == QEvent::Expose && handle->isExposed()) {
      handle->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QMargins used_;
};

}  // namespace

QSize ClientSizeForOuter(QSize outer) {
  return outer.shrunkBy(kAssumedFrame);
}

QRect ScreenArea(const QWidget *window) {
  QScreen *screen = window != nullptr ? window->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins FrameOf(const QWidget *window) {
  const QWindow *handle = window->windowHandle();
  const QMargins reported = handle != nullptr ? handle->frameMargins() : QMargins();
  if (!Reported(reported)) return LastReportedFrame();
  LastReportedFrame() = reported;
  return reported;
}

void CentreOnScreen(QWidget *window) {
  const QMargins frame = FrameOf(window);
  Centre(window, frame);
  if (window->windowHandle() == nullptr || window->windowHandle()->isExposed()) return;
  if (auto *watch = window->findChild<Recentring *>(QString(), Qt::FindDirectChildrenOnly))
    watch->Used(frame);
  else
    new Recentring(window, frame);
}

void FitOnScreen(QWidget *window) {
  const QSize room = ScreenArea(window).size().shrunkBy(FrameOf(window));
  const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
  if (fitted != window->size()) window->resize(fitted);
}

}  // namespace tw

#include "ScreenPlacement.moc"
