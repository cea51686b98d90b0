// Runs a dialog modally, in its own event loop, to its close, and then
// gives the window that was active before it the activation back, as the
// owner of a closed modal window gets it on other desktops:
//
//   RunModal(box);     // returns once box has closed; Form1 active again
//
// The window manager would activate some window of its own choosing, or
// none at all where there is none (Qt's offscreen platform).
#pragma once

class QDialog;

namespace tw {

int RunModal(QDialog &dialog);

}  // namespace tw
