// The standard streams of a command-line program.
//
// A program started with stdin, stdout or stderr closed (`>&-`, some
// daemons and cron wrappers) would hand the lowest free descriptor, 0, 1 or
// 2, to the first file it opens, and every line meant for the closed stream
// would be written into that file. Opened on /dev/null first, those
// descriptors can never be taken by a file of the run. On Windows the
// missing streams are opened on NUL, so that writing to them succeeds as
// it does on POSIX.
//
// A write to a pipe whose reader has gone raises SIGPIPE, which ends the
// program at once; ignored, the write fails with EPIPE, and the program can
// say so and stop in order.
//
// The tool writes UTF-8 and its lines end in LF alone, on every system. On
// Windows standard output and error are put in binary mode (no CR is added
// before LF) and a console is told to show UTF-8; on POSIX there is nothing
// to do.
//
//   OpenMissingStandardStreams();   // first thing in main
//   IgnoreBrokenPipeSignal();
//   WriteStandardStreamsAsUtf8();
#pragma once

namespace tw {

void OpenMissingStandardStreams();
void IgnoreBrokenPipeSignal();
void WriteStandardStreamsAsUtf8();

}  // namespace tw
