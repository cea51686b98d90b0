// The deletion as the run calls it: on a folder opened once, by its path
// (Directory::Open), with the given rules.
//
//   DeleteIn(plate, ".seq")                 => true, plate's .seq files gone
//   DeleteIn(plate, ".seq", {}, &report)    => report says what stayed
#pragma once

#include <string>

#include "cleanup/DeleteFilesByExt.h"
#include "platform/Directory.h"

#include <gtest/gtest.h>

namespace tw::test {

inline bool DeleteIn(const std::string &folder, const std::string &wanted, const DeletionRules &rules = {},
                     DeletionReport *report = nullptr) {
  Directory dir;
  const Status opened = Directory::Open(folder, dir);
  EXPECT_TRUE(opened.ok()) << folder;
  if (!opened.ok()) return false;
  DeletionReport own;
  return DeleteFilesByExt(dir, wanted, rules, report != nullptr ? *report : own);
}

}  // namespace tw::test
