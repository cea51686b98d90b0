// The design of the program's two windows, written once for every toolkit
// that draws them: each window's caption and size, and each control's name,
// kind, caption, box, font and place in the tab order.
//
// Boxes are client coordinates in pixels for 96 pixels per inch, where the
// window's font ("MS Sans Serif", 11 px) is 13 px high. Another screen
// scales every box by the ratio of the window font's text height to 13:
//
//   ScaledToText(19, 13)    => 19        (96 dpi)
//   ScaledToText(19, 19)    => 28        (144 dpi: 19 * 19 / 13, rounded)
//
// The client area is binding: the main window's controls reach to 540 x 267
// below its menu bar, and a frame of any size goes around the client size
// given here (the outer size of the classic frame, 4 px on each side, a
// 19 px title bar and a 19 px menu bar, is the design's outer size).
//
//   FindControl(kMainWindow, "Button5")->caption   => "FASTA"
//   TabOrder(kMainWindow)                          => Button1, Button5,
//       Button6, Memo1, Edit1, CheckBox1   (pg is no tab stop)
//
// The rows stand in the order of declaration, which is also the tab order
// of the tab stops, and each label stands just before the field it names
// (Label1, "Result Name", before Edit1): the order Windows's accessibility
// reads a window in.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

enum class ControlKind {
  Label,        // text only; takes no focus
  Button,       // a push button; Space and Enter press it when focused
  Edit,         // one line of text
  Memo,         // lines of text, wrapped at its right edge, no scroll bars
  CheckBox,     // two states
  ProgressBar,  // horizontal, 0 to 100 until a run sets its range
};

struct DesignBox {
  int left;
  int top;
  int width;
  int height;
};

struct ControlDesign {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;
  DesignBox box;
  int fontPixels = 11;  // character height of its "MS Sans Serif"
  bool bold = false;
  int tabOrder = -1;    // the design's tab order; -1 for a label
  bool tabStop = false;  // whether Tab visits it
  bool wraps = false;    // a label that wraps at word boundaries
  bool centredVertically = false;
  // What assistive technologies call a control that no label names.
  std::string_view accessibleName = "";
};

struct WindowDesign {
  std::string_view name;
  std::string_view caption;
  int outerWidth;   // the classic frame's outer size
  int outerHeight;
  int clientWidth;  // below the menu bar, if any
  int clientHeight;
  int fontPixels;
  std::string_view menuItem;  // the one item of the menu bar; empty for none
  std::span<const ControlDesign> controls;  // in the order of declaration
};

// The rows of each window's table, by their place in it:
//   kMainWindow.controls[MainControl::Edit1].name   => "Edit1"
namespace MainControl {
enum Index : std::size_t {
  Label4, Label5, Button1, pg, Button5, Button6, Memo1, Label1, Edit1, CheckBox1
};
inline constexpr std::size_t kCount = CheckBox1 + 1;
}  // namespace MainControl
namespace AboutControl {
enum Index : std::size_t { Label1, Label2 };
inline constexpr std::size_t kCount = Label2 + 1;
}  // namespace AboutControl

inline constexpr std::string_view kLayoutFontFace = "MS Sans Serif";
inline constexpr int kDesignTextHeight = 13;  // the window font's, at 96 dpi
inline constexpr int kDesignDpi = 96;

// Form1, the main window, and Tfrmabout, the About dialog.
extern const WindowDesign kMainWindow;
extern const WindowDesign kAboutWindow;

// The control of that name, or null.
const ControlDesign *FindControl(const WindowDesign &window, std::string_view name);

// The tab stops in the order Tab visits them.
std::vector<const ControlDesign *> TabOrder(const WindowDesign &window);

// How far the controls reach from the client area's corner: the width and
// height of the area they need (the main window's: 540 x 267).
DesignBox ControlExtent(const WindowDesign &window);

// A design length on a screen whose window font is textHeight pixels high,
// rounded to the nearest pixel.
int ScaledToText(int length, int textHeight);

}  // namespace tw
