/*
 * Makes sure descriptors 0 to 2 exist by opening /dev/null into any that is closed. A regular file
 * behind stdout or stderr is noted as the program's own output.
 */
#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/FileOpen.h"

namespace tw {

void OpenMissingStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // F_GETFD fails only when the descriptor is not open.
    if (::fcntl(fd, F_GETFD) != -1) continue;
    // open gives the lowest free descriptor: this very one.
    const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
  for (int fd = 1; fd <= 2; ++fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) NoteOwnOutput(fd, posix::StateOf(st));
  }
}

// Ignored so that a write to a closed pipe fails with EPIPE instead of ending the process.
void IgnoreBrokenPipeSignal() { ::signal(SIGPIPE, SIG_IGN); }

void WriteStandardStreamsAsUtf8() {}

}  // namespace tw
