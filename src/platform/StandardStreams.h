// The standard streams of a command-line program.
//
// A program started with stdin, stdout or stderr closed (`>&-`, some
// daemons and cron wrappers) would hand the lowest free descriptor, 0, 1 or
// 2, to the first file it opens, and every line meant for the closed stream
// would be written into that file. Opened on /dev/null first, those
// descriptors can never be taken by a file of the run.
//
// A write to a pipe whose reader has gone raises SIGPIPE, which ends the
// program at once; ignored, the write fails with EPIPE, and the program can
// say so and stop in order.
//
//   OpenMissingStandardStreams();   // first thing in main
//   IgnoreBrokenPipeSignal();
#pragma once

namespace tw {

void OpenMissingStandardStreams();
void IgnoreBrokenPipeSignal();

}  // namespace tw
