#include "app/WindowDesign.h"

#include <algorithm>

namespace tw {
namespace {

using enum ControlKind;

constexpr ControlDesign kMainControls[] = {
    {"Label4", Label, "Load  your sequence folder here...", {19, 8, 84, 55}, 13, false, -1, false,
     true, true},
    {"Label5", Label, "", {110, 8, 363, 55}, 13, false, -1, false, true, true},
    {"Button1", Button, "LOAD...", {486, 25, 54, 25}, 11, false, 0, true, false, false},
    {"pg", ProgressBar, "", {19, 111, 521, 11}, 11, false, 1, false, false, false},
    {"Button5", Button, "FASTA", {389, 137, 54, 25}, 11, false, 2, true, false, false},
    {"Button6", Button, "EXIT", {485, 137, 54, 25}, 11, false, 3, true, false, false},
    {"Memo1", Memo, "", {19, 178, 521, 89}, 11, false, 4, true, false, false},
    {"Label1", Label, "Result Name", {19, 78, 134, 16}, 11, false, -1, false, false, false},
    {"Edit1", Edit, "", {168, 76, 305, 21}, 11, false, 5, true, false, false},
    {"CheckBox1", CheckBox, "Please delete my .seq files after this process", {19, 141, 241, 17},
     11, false, 6, true, false, false},
};

constexpr ControlDesign kAboutControls[] = {
    {"Label1", Label, "Thank You For ", {43, 18, 121, 25}, 16, true, -1, false, true, false},
    {"Label2", Label, "Choosing Orvan.", {38, 48, 137, 25}, 16, true, -1, false, true, false},
};

}  // namespace

const WindowDesign kMainWindow = {"Form1", "TIDEWELL", 567, 341, 559, 295, 11,
                                  "ABOUT ORVAN FREE SOFTWARE", kMainControls};
const WindowDesign kAboutWindow = {"frmabout", "frmabout", 223, 127, 215, 100, 11, "",
                                   kAboutControls};

const ControlDesign *FindControl(const WindowDesign &window, std::string_view name) {
  for (const ControlDesign &control : window.controls)
    if (control.name == name) return &control;
  return nullptr;
}

std::vector<const ControlDesign *> TabOrder(const WindowDesign &window) {
  std::vector<const ControlDesign *> stops;
  for (const ControlDesign &control : window.controls)
    if (control.tabStop) stops.push_back(&control);
  std::ranges::sort(stops, {}, &ControlDesign::tabOrder);
  return stops;
}

DesignBox ControlExtent(const WindowDesign &window) {
  DesignBox extent{0, 0, 0, 0};
  for (const ControlDesign &control : window.controls) {
    extent.width = std::max(extent.width, control.box.left + control.box.width);
    extent.height = std::max(extent.height, control.box.top + control.box.height);
  }
  return extent;
}

int ScaledToText(int length, int textHeight) {
  return (length * textHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

}  // namespace tw
