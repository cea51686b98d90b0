// Whether a label's text runs past the label's fixed box, laid out as the
// label draws it: its font, its alignment, its word wrapping.
//
//   Label5 363 x 55, "/data/plate1"                 => false
//   Label5 363 x 55, 50 characters, CR LF, 70 more  => true (the second line
//                                                      is wider than the box)
#pragma once

class QLabel;

namespace tw {

bool TextClipped(const QLabel &label);

}  // namespace tw
