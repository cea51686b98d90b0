/*
 * Tells whether standard error is a terminal; isatty gives 1 only then.
 */
#include "platform/Terminal.h"

#include <unistd.h>

namespace tw {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace tw
