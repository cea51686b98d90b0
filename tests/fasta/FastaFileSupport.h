// What the FASTA file's tests share: a folder held open as a run holds it,
// and the user's view of a failure and of what a run left behind.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/FastaFile.h"
#include "fasta/ShownMessage.h"
#include "platform/Directory.h"
#include "support/TempDir.h"

namespace tw {

inline std::size_t SizeOnDisk(const std::string &path) {
  return static_cast<std::size_t>(std::filesystem::file_size(test::FsPath(path)));
}

// A folder with the open descriptor the run would hold.
struct Folder : test::TempDir {
  Directory dir = test::OpenedFolder(path());
};

// The message the user would see for the failure fn raises.
template <class Fn>
std::string ShownFailure(Fn fn) {
  try {
    fn();
  } catch (const Failure &failure) {
    return ShownMessage(failure.what());
  }
  return "no failure";
}

// Names in the folder other than those given: what a run left behind.
inline std::vector<std::string> Others(const Folder &folder, std::vector<std::string> known) {
  std::vector<std::string> others;
  for (const DirEntry &entry : test::EntriesOf(folder.dir)) {
    if (std::find(known.begin(), known.end(), entry.name) == known.end()) others.push_back(entry.name);
  }
  return others;
}

// A result name and the refusal the user would see for it.
struct Refusal {
  const char *name;
  std::string shown;
};

// Each name is refused with its message before anything in the folder
// changes.
inline void ExpectRefusedBeforeAnyChange(const Folder &dir, const std::vector<Refusal> &refusals) {
  const std::vector<DirEntry> before = test::EntriesOf(dir.dir);
  for (const Refusal &c : refusals) {
    FastaFile out;
    EXPECT_EQ(ShownFailure([&] { CreateFastaFile(out, dir.dir, c.name); }), c.shown) << c.name;
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(test::EntriesOf(dir.dir), before);
}

}  // namespace tw
