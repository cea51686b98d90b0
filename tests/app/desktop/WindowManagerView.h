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
#include <QWidget>

#include <optional>

namespace tw::test {

struct WindowManagerView {
  QRect client;
  QMargins frame;
  QRect Outer() const { return client.marginsAdded(frame); }
};

// Empty when the window manager has not framed the window (yet).
std::optional<WindowManagerView> ViewOf(WId window);

// Waits until the window manager has framed the window and shows it where
// Qt has it (the last placement done).
std::optional<WindowManagerView> SettledViewOf(QWidget *window);

std::optional<QRect> WorkArea();

}  // namespace tw::test
