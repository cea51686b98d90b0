#include "platform/Signals.h"

namespace tw {

// A write past a quota or a full disk fails on Windows; no signal comes.
void IgnoreFileSizeSignal() {}

}  // namespace tw
