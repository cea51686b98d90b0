/*
 * Holds the tables of both windows' designs and the lookups over them: a control by name, the tab
 * stops in tab order, the area the controls cover, and design lengths scaled to a screen's text
 * height.
 */
#include "app/WindowDesign.h"

#include <algorithm>

namespace tw {
namespace {

using enum ControlKind;

// The rows must stay in the order of MainControl::Index, because that enum indexes this table by
// position.
constexpr ControlDesign kMainControls[] = {
    {.name = "Label4", .kind = Label, .caption = "Load  your sequence folder here...",
     .box = {19, 8, 84, 55}, .fontPixels = 13, .wraps = true, .centredVertically = true},
    {.name = "Label5", .kind = Label, .caption = "", .box = {110, 8, 363, 55}, .fontPixels = 13,
     .wraps = true, .centredVertically = true, .accessibleName = "Sequence folder"},
    {.name = "Button1", .kind = Button, .caption = "LOAD...", .box = {486, 25, 54, 25},
     .tabOrder = 0, .tabStop = true},
    {.name = "pg", .kind = ProgressBar, .caption = "", .box = {19, 111, 521, 11}, .tabOrder = 1,
     .accessibleName = "Progress"},
    {.name = "Button5", .kind = Button, .caption = "FASTA", .box = {389, 137, 54, 25},
     .tabOrder = 2, .tabStop = true},
    {.name = "Button6", .kind = Button, .caption = "EXIT", .box = {485, 137, 54, 25},
     .tabOrder = 3, .tabStop = true},
    {.name = "Memo1", .kind = Memo, .caption = "", .box = {19, 178, 521, 89}, .tabOrder = 4,
     .tabStop = true, .accessibleName = "Log"},
    {.name = "Label1", .kind = Label, .caption = "Result Name", .box = {19, 78, 134, 16}},
    {.name = "Edit1", .kind = Edit, .caption = "", .box = {168, 76, 305, 21}, .tabOrder = 5,
     .tabStop = true},
    {.name = "CheckBox1", .kind = CheckBox,
     .caption = "Please delete my .seq files after this process", .box = {19, 141, 241, 17},
     .tabOrder = 6, .tabStop = true},
};

// The same rule holds for AboutControl::Index; these captions and boxes match the labels Tfrmabout
// builds.
constexpr ControlDesign kAboutControls[] = {
    {.name = "Label1", .kind = Label, .caption = "Thank You For ", .box = {43, 18, 121, 25},
     .fontPixels = 16, .bold = true, .wraps = true},
    {.name = "Label2", .kind = Label, .caption = "Choosing Orvan.", .box = {38, 48, 137, 25},
     .fontPixels = 16, .bold = true, .wraps = true},
};

}  // namespace

// The client size is the outer size less the frame: 567 - 559 = 8 across (4 px on each side), and
// 341 - 295 = 46 down (8 + 19 for the title bar + 19 for the menu bar).
const WindowDesign kMainWindow = {.name = "Form1",
                                  .caption = "TIDEWELL",
                                  .outerWidth = 567,
                                  .outerHeight = 341,
                                  .clientWidth = 559,
                                  .clientHeight = 295,
                                  .fontPixels = 11,
                                  .menuItem = "ABOUT ORVAN FREE SOFTWARE",
                                  .controls = kMainControls};
// With no menu bar the height loses only 8 + 19: 127 - 100 = 27.
const WindowDesign kAboutWindow = {.name = "frmabout",
                                   .caption = "frmabout",
                                   .outerWidth = 223,
                                   .outerHeight = 127,
                                   .clientWidth = 215,
                                   .clientHeight = 100,
                                   .fontPixels = 11,
                                   .menuItem = "",
                                   .controls = kAboutControls};

// A linear search that returns the first row with that name; within each table the names are
// distinct.
const ControlDesign *FindControl(const WindowDesign &window, std::string_view name) {
  for (const ControlDesign &control : window.controls)
    if (control.name == name) return &control;
  return nullptr;
}

// Only tab stops are collected, so pg (tabOrder 1, no tab stop) is left out. ranges::sort is not
// stable, but the stops' tabOrder values are distinct, so the result is fixed.
std::vector<const ControlDesign *> TabOrder(const WindowDesign &window) {
  std::vector<const ControlDesign *> stops;
  for (const ControlDesign &control : window.controls)
    if (control.tabStop) stops.push_back(&control);
  std::ranges::sort(stops, {}, &ControlDesign::tabOrder);
  return stops;
}

// Left and top stay 0, and width and height become the largest right and bottom edges. For the
// main window, pg gives 19 + 521 = 540 and Memo1 gives 178 + 89 = 267.
DesignBox ControlExtent(const WindowDesign &window) {
  DesignBox extent{0, 0, 0, 0};
  for (const ControlDesign &control : window.controls) {
    extent.width = std::max(extent.width, control.box.left + control.box.width);
    extent.height = std::max(extent.height, control.box.top + control.box.height);
  }
  return extent;
}

// Adding half of 13 (6, by integer division) rounds to the nearest pixel: 19 * 19 = 361, 361 + 6 =
// 367, and 367 / 13 = 28.
int ScaledToText(int length, int textHeight) {
  return (length * textHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

}  // namespace tw
