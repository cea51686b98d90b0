// The progress bar pg: shows the build run's range (ProgressRange.h), 0..100
// at start, and reads it back.
//
//   range.SetMax(3); range.SetPosition(5); pg->Show(range);   pg->Position() => 3
//   range.SetMax(0); pg->Show(range);                         the bar empty
//
// It is drawn by QProgressBar, without a text. An empty range (Min equal to
// Max, as after a folder without sequence files) is drawn as an empty bar,
// where QProgressBar would show its busy animation.
#pragma once

#include <QProgressBar>

#include "fasta/ProgressRange.h"

namespace tw {

class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressBar(QWidget *parent = nullptr);

  int Position() const { return range_.Position(); }
  int Min() const { return range_.Min(); }
  int Max() const { return range_.Max(); }

  void Show(const ProgressRange &range);

 private:
  void Redraw();

  ProgressRange range_;
};

}  // namespace tw
