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
// A regular file that is the program's standard output or error (`>
// F/r.fasta`) holds, after the size it had when the program started, the
// program's own lines: OwnOutputStart tells where they begin.
//
//   OpenMissingStandardStreams();   // first thing in main
//   IgnoreBrokenPipeSignal();
//   WriteStandardStreamsAsUtf8();
//   OwnOutputStart(id of F/r.fasta)  => 0 for `> F/r.fasta`, its size before for `>> F/r.fasta`,
//                                       nothing for a file that is neither stream
#pragma once

#include <cstdint>
#include <optional>

#include "platform/FileId.h"
#include "platform/FileState.h"

namespace tw {

// Also notes what OwnOutputStart tells.
void OpenMissingStandardStreams();
void IgnoreBrokenPipeSignal();
void WriteStandardStreamsAsUtf8();

// When the file `id` is the program's standard output or error, the size
// it had as the program started.
std::optional<std::uint64_t> OwnOutputStart(const FileId &id);

// Notes that standard output (1) or error (2) is a regular file in `state`
// (each system's OpenMissingStandardStreams does).
void NoteOwnOutput(int stream, const FileState &state);

}  // namespace tw
