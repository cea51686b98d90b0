// A window as the window manager sees it, read with the X tools xwininfo
// and xprop, in the screen's own pixels:
//
//   WindowManagerView view = ViewOf(form.winId());
//   view.client => 232,236 559x311   the client area on the screen
//   view.frame  => 1, 20, 1, 5        _NET_FRAME_EXTENTS (left, top, right, bottom)
//   view.Outer() => 231,216 561x336   frame and title bar included
//
//   WorkArea() => 0,0 1280x800        _NET_WORKAREA of the first desktop
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tw::test {

struct WindowManagerView {
  QRect client;
  QMargins frame;
  QRect Outer() const { return client.marginsAdded(frame); }
  friend bool operator==(const WindowManagerView &, const WindowManagerView &) = default;
};

// Empty when the window manager has not framed the window (yet).
std::optional<WindowManagerView> ViewOf(WId window);

// Waits until the program has placed the window for good and the window
// manager shows it there: the window exposed, no placement pending, the
// frame published, and the window where Qt has it in two readings in a row.
std::optional<WindowManagerView> SettledViewOf(QWidget *window);

std::optional<QRect> WorkArea();

// Starts xdotool and lets the event loop run while it acts.
//   Xdotool({"key", "alt+F4"})
void Xdotool(const QStringList &arguments);

// The window that has the X server's input focus, which may follow Qt's
// active window a moment later.
WId InputFocus();

// The standard output of an X tool run to its end; empty when it fails or
// does not end in time.
//   Run("xdotool", {"getwindowfocus"}) => "20971526\n"
QString Run(const QString &program, const QStringList &arguments);

}  // namespace tw::test
