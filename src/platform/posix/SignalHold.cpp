#include "platform/SignalHold.h"

#include <signal.h>

#include <cstddef>

namespace tw {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// Written by the handler, which may run on any thread of the process.
volatile sig_atomic_t pending = 0;
struct sigaction saved[kCount];
bool replaced[kCount];

void Remember(int signal) {
  if (pending == 0) pending = signal;
}

}  // namespace

SignalHold::SignalHold() {
  pending = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    replaced[i] = false;
    if (::sigaction(kEndingSignals[i], nullptr, &saved[i]) != 0 || saved[i].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = Remember;
    // The calls of the clean-up go on where the signal found them.
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) ::sigaddset(&action.sa_mask, other);
    replaced[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
}

bool SignalHold::Pending() const { return pending != 0; }

void SignalHold::Release() {
  if (released_) return;
  released_ = true;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (replaced[i]) ::sigaction(kEndingSignals[i], &saved[i], nullptr);
  }
  const int signal = pending;
  pending = 0;
  // Delivered to the disposition the program had before the hold: by
  // default the end of the program; the work file's clean-up handler
  // (Termination.h) ends it the same way.
  if (signal != 0) ::raise(signal);
}

}  // namespace tw
