/*
 * Removes one armed work file when the process ends through SIGINT, SIGTERM, SIGHUP or exit. Arm
 * copies the folder descriptor and the name into static storage that the handler reads, and the
 * armed flag decides whether removal happens. InstallTerminationCleanup sets up the handlers and
 * the atexit hook once.
 */
#include "platform/Termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Directory.h"

namespace tw {
namespace {

// Read by the signal handler: written only while `armed` is 0.
volatile sig_atomic_t armed = 0;
int folderFd = -1;
// A fixed buffer, since a signal handler cannot allocate.
char fileName[NAME_MAX + 1];

void RemoveArmedFile() {
  if (armed == 0) return;
  // Cleared before the unlink, so a later exit does not remove the file a second time.
  armed = 0;
  ::unlinkat(folderFd, fileName, 0);
}

void OnTerminationSignal(int signal) {
  RemoveArmedFile();
  // Ends as the signal would have: its default action, raised again.
  struct sigaction fallback = {};
  // The default action is restored, the signal unblocked (it is blocked while its handler runs)
  // and then raised, so the process ends with that signal.
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  ::sigemptyset(&unblock);
  ::sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
}

}  // namespace

void InstallTerminationCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current = {};
    // A signal that is already ignored, as under nohup, stays ignored.
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
  std::atexit(RemoveArmedFile);
}

void TerminationCleanup::Arm(const Directory &folder, const std::string &name) {
  Disarm();
  // A name longer than NAME_MAX would not fit the buffer, so that file is not armed.
  if (name.size() > NAME_MAX) return;
  folderFd = folder.fd_.Get();
  std::memcpy(fileName, name.c_str(), name.size() + 1);
  // Set only after the descriptor and the name are written, so the handler never reads half a
  // name.
  armed = 1;
  armed_ = true;
}

void TerminationCleanup::Disarm() {
  if (!armed_) return;
  armed = 0;
  armed_ = false;
}

}  // namespace tw
