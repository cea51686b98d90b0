/*
 * Builds ChildLimits values through named factories. Each one starts from a default-built
 * ChildLimits and sets a single field, so every other limit keeps its default and a test names
 * just the one limit it imposes.
 */
#include "support/ChildCli.h"

namespace tw::test {

ChildLimits ChildLimits::FileSize(std::uint64_t bytes) {
  ChildLimits limits;
  limits.fileSize = bytes;
  return limits;
}

ChildLimits ChildLimits::OpenFiles(std::uint64_t descriptors) {
  ChildLimits limits;
  limits.openFiles = descriptors;
  return limits;
}

ChildLimits ChildLimits::Memory(std::uint64_t bytes) {
  ChildLimits limits;
  limits.memory = bytes;
  return limits;
}

ChildLimits ChildLimits::Timeout(int seconds) {
  ChildLimits limits;
  limits.timeoutSeconds = seconds;
  return limits;
}

ChildLimits ChildLimits::PermissionBitsBind() {
  ChildLimits limits;
  limits.permissionBitsBind = true;
  return limits;
}

}  // namespace tw::test
