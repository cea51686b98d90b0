/*
 * Runs a shell script in a private mount namespace through unshare, then reads the status, stdout
 * and stderr it left under the capture folder into the result.
 */
#include "hardening/MountNamespace.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

#include "support/TempDir.h"

namespace tw::test {

bool RunInMountNamespace(const std::string &script, const std::vector<std::string> &args,
                         const std::string &capture, const char *what, ChildResult &result) {
  // A trial unshare first, so a system without mount namespaces gives false, not an error.
  if (std::system("unshare --mount --propagation private true >/dev/null 2>&1") != 0) return false;
  // The trailing "sh" becomes $0, so the args start at $1.
  std::string command = "unshare --mount --propagation private sh -c '" + script + "' sh";
  for (const std::string &arg : args) command += " '" + arg + "'";
  const int raw = std::system(command.c_str());
  const int code = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // 99 is the script's exit when a mount is refused.
  if (code == 99) return false;
  if (code != 0) throw std::runtime_error(std::string(what) + " could not be set up: " + std::to_string(code));
  result.status = std::stoi(ReadBytes(capture + "/status"));
  result.out = ReadBytes(capture + "/out");
  result.err = ReadBytes(capture + "/err");
  return true;
}

}  // namespace tw::test
