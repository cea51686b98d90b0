// The progress bar pg: a range Min..Max, 0..100 at start, and a Position
// that always lies within it, by the rule of ProgressRange.h.
//
//   pg->SetMax(3); pg->SetPosition(5);   pg->Position() => 3
//   pg->SetMax(0);                        pg->Position() => 0, the bar empty
//   pg->Show(range)                       => shows the build run's range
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

  void SetPosition(int position);
  void SetMin(int min);
  void SetMax(int max);
  void Show(const ProgressRange &range);

 private:
  void Redraw();

  ProgressRange range_;
};

}  // namespace tw
