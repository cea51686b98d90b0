#include "app/qt/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tw {
namespace {

// Qt under X11 reads a window's frame from the window manager, or while the
// window manager has not yet published it, works it out from the window
// manager's frame window. While the window manager takes a window on, that
// frame window is briefly 1 x 1 (the margins come out negative) and then
// briefly holds the window in its top left corner (nothing on the left and
// at the top, the whole frame on the right and at the bottom): neither is
// the frame.
bool Reported(const QMargins &frame) {
  const bool negative = frame.left() < 0 || frame.top() < 0 || frame.right() < 0 ||
                        frame.bottom() < 0;
  const bool cornered = frame.left() == 0 && frame.top() == 0;
  return !negative && !cornered;
}

QMargins &LastReportedFrame() {
  static QMargins frame;
  return frame;
}

QRect Centred(const QWidget *window, const QMargins &frame) {
  const QRect area = ScreenArea(window);
  const QSize outer = window->size().grownBy(frame);
  const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
  const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
  return QRect(QPoint(left + frame.left(), top + frame.top()), window->size());
}

// Qt skips a move to where it believes a window already is, and the widget
// and its platform window may believe different places for a moment (the
// platform window learns of a move the window manager reports before the
// widget does): whichever is not there yet is moved.
void Place(QWidget *window, const QRect &where) {
  if (window->geometry() != where) window->setGeometry(where);
  QWindow *handle = window->windowHandle();
  if (handle != nullptr && handle->geometry() != where) handle->setGeometry(where);
}

// Watches a window that was centred with a frame the platform had not yet
// reported, from its showing to its first exposure. As soon as the frame is
// reported the window is centred with it. At the first exposure the window
// manager has taken the window on, and the window is placed once more
// wherever it is not where that frame puts it: a move asked for while the
// window manager takes a window on can be lost, the window manager then
// reporting the window where it first was. From then on the window is the
// user's to move.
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
      Place(window_, Centred(window_, frame));
    }
    if (event->type() == QEvent::Expose && handle->isExposed()) {
      if (window_ != nullptr) Place(window_, Centred(window_, used_));
      handle->removeEventFilter(this);
      setParent(nullptr);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QMargins used_;
};

Recentring *RecentringOf(const QWidget *window) {
  return window->findChild<Recentring *>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

QSize ClientSizeForOuter(QSize outer) {
  return outer.shrunkBy(kAssumedFrame);
}

QScreen *ScreenOf(const QWidget *window) {
  QScreen *screen = window != nullptr ? window->screen() : nullptr;
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect ScreenArea(const QWidget *window) {
  const QScreen *screen = ScreenOf(window);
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
  Place(window, Centred(window, frame));
  if (window->windowHandle() == nullptr || window->windowHandle()->isExposed()) return;
  if (Recentring *watch = RecentringOf(window))
    watch->Used(frame);
  else
    new Recentring(window, frame);
}

bool PlacementPending(const QWidget *window) {
  return RecentringOf(window) != nullptr;
}

void FitOnScreen(QWidget *window) {
  const QSize room = ScreenArea(window).size().shrunkBy(FrameOf(window));
  const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
  if (fitted != window->size()) window->resize(fitted);
}

}  // namespace tw

#include "ScreenPlacement.moc"
