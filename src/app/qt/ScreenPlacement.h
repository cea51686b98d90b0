// Where the program's windows go, and how the layout's window sizes become
// Qt sizes.
//
// The layout gives outer sizes: frame and title bar included. Qt sizes a
// window by its client area and learns the frame only from the window
// manager, once the window is on screen; so the client area is taken as the
// outer size less a frame of the usual size:
//   ClientSizeForOuter({567, 341}) => {559, 311}   (menu bar included)
//   ClientSizeForOuter({223, 127}) => {215, 97}
//
// Windows are centred on the screen's available area (the area without the
// desktop's panels) as they are shown: the outer rectangle's centre on the
// area's centre. Under X11 the window manager tells a window's frame only
// once it has taken the window on, just before the window is first drawn;
// until then the frame it gave the last window stands in, and the window is
// placed again as soon as its own frame is known, and once more, if it is
// not where that frame puts it, when it is first exposed:
//
//   openbox, screen 1024 x 768, main window 559 x 311 inside a frame of
//   1, 20, 1, 5 (left, top, right, bottom)
//     => outer rectangle 231, 216, 561 x 336; the client area at 232, 236
//
// A window larger than the area goes to the area's top left, so that its
// title bar stays reachable. FitOnScreen makes a window that may be resized
// (the folder picker) small enough, frame included, to fit into the area.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace tw {

inline constexpr QMargins kAssumedFrame{4, 26, 4, 4};

QSize ClientSizeForOuter(QSize outer);

// The screen a window is on, or the primary screen for no window or one
// that is on none yet; null only where there is no screen at all.
QScreen *ScreenOf(const QWidget *window);

// The available area of ScreenOf(window).
QRect ScreenArea(const QWidget *window);

// The frame around a window: the one the platform reports for it, or until
// it does, the last one reported for any window of the program.
QMargins FrameOf(const QWidget *window);

// Call from showEvent, when the platform window exists. The window is placed
// again once the window manager reports its frame, up to its first exposure.
void CentreOnScreen(QWidget *window);

// Whether CentreOnScreen may still move the window: from its showing until
// its first exposure.
bool PlacementPending(const QWidget *window);

// Shrinks the window so that it fits into the available area with its frame
// (never below its minimum size). Call before CentreOnScreen.
void FitOnScreen(QWidget *window);

}  // namespace tw
