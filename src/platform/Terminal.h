// Whether standard error is a terminal, for output meant only for people
// (the command line's progress bar). On Windows: a console that takes the
// terminal's control sequences, which it is asked to.
//
//   StandardErrorIsTerminal()  => true in an interactive shell,
//                                 false when stderr goes to a file or pipe
#pragma once

namespace tw {

bool StandardErrorIsTerminal();

}  // namespace tw
