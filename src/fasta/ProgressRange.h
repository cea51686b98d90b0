// The state of the build run's progress bar: a range Min..Max, 0..100 at
// first, and a Position that always lies within it. A position set beyond
// Max reads back as Max, one below Min as Min; a range that moves past the
// position takes the position with it. The run owns one; its hosts only
// show it.
//
//   range.SetMax(3); range.SetPosition(5);   range.Position() => 3
//   range.SetMin(4);                          range.Max() => 4, Position() => 4
#pragma once

#include <algorithm>

namespace tw {

class ProgressRange {
 public:
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }

  void SetPosition(int position) { position_ = std::clamp(position, min_, max_); }
  void SetMin(int min) {
    min_ = min;
    max_ = std::max(max_, min_);  // Max never stays below Min
    SetPosition(position_);
  }
  void SetMax(int max) {
    max_ = max;
    min_ = std::min(min_, max_);  // nor Min above Max
    SetPosition(position_);
  }

  bool operator==(const ProgressRange &) const = default;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace tw
