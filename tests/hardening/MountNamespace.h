// tidewell-cli run from a shell script in a mount namespace of its own, for
// the tests that need mounts (a small tmpfs, a bind mount) without changing
// the machine's. The script gets `args` as $1, $2, ...; it writes the CLI's
// exit status, stdout and stderr into capture/status, capture/out and
// capture/err, and exits 99 when a mount is refused.
//
//   RunInMountNamespace(script, {plate.folder, CliPath(), capture}, capture,
//                       "the mounts", result)
//       => false where this system gives no mounts (no unshare, no CAP_SYS_ADMIN)
#pragma once

#include <string>
#include <vector>

#include "support/ChildCli.h"

namespace tw::test {

// Any other failure of the script raises, naming `what` could not be set up.
bool RunInMountNamespace(const std::string &script, const std::vector<std::string> &args,
                         const std::string &capture, const char *what, ChildResult &result);

}  // namespace tw::test
