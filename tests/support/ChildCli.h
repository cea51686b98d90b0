// tidewell-cli (the program named by TIDEWELL_CLI) run in a child process,
// with limits the system enforces on that process alone, and a timeout that
// catches a hang: a child still running after it is killed and reported as
// hung, never waited on for ever.
//
//   RunCli({folder, "out"}, ChildLimits::FileSize(4096))  => {status 2, err "I/O error 112.\n"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// The limits other than the timeout are POSIX's; a Windows child refuses
// them (kChildSetupFailed).
struct ChildLimits {
  std::optional<std::uint64_t> fileSize;   // RLIMIT_FSIZE, in bytes (ulimit -f)
  std::optional<std::uint64_t> openFiles;  // RLIMIT_NOFILE (ulimit -n)
  // Permission bits bind the child even when it runs as root: its bounding
  // set loses CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH before the exec.
  bool permissionBitsBind = false;
  std::optional<std::uint64_t> memory;  // RLIMIT_AS, in bytes (ulimit -v)
  int timeoutSeconds = 60;

  static ChildLimits FileSize(std::uint64_t bytes);
  static ChildLimits OpenFiles(std::uint64_t descriptors);
  static ChildLimits Memory(std::uint64_t bytes);
  static ChildLimits Timeout(int seconds);
  static ChildLimits PermissionBitsBind();
};

// How the child's stdout and stderr are set up: captured (into
// ChildResult), closed, /dev/full (POSIX only), a pipe whose reader has
// gone, or a file of the test's (emptied, as a shell's ">" does).
enum class Stream { Captured, Closed, DevFull, BrokenPipe, File };

struct ChildStreams {
  Stream out = Stream::Captured;
  Stream err = Stream::Captured;
  std::string outFile;  // for Stream::File
};

// The exit status of a child that could not be given its limits.
inline constexpr int kChildSetupFailed = 125;

struct ChildResult {
  int status = -1;  // the exit status, when the child exited
  int signal = 0;   // the signal that ended it, when one did
  bool hung = false;
  std::string out;
  std::string err;
};

// The path of tidewell-cli, from TIDEWELL_CLI (which ctest sets).
std::string CliPath();

// The child starts in workingDir, or in the test's own folder when empty.
ChildResult RunCli(const std::vector<std::string> &args, const ChildLimits &limits = {},
                   const std::string &workingDir = {}, const ChildStreams &streams = {});

}  // namespace tw::test
