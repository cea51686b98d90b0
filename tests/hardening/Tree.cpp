/*
 * Describes a folder tree as a sorted map from relative path to a text entry, so two snapshots
 * compare with ==. Snapshot walks the root without following links and asks Kind for each entry.
 * TakeWorkFiles moves the hidden work files into a map of their own. Plate's constructor lays down
 * the canaries that OutsideIsUntouched later checks.
 */
#include "hardening/Tree.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace tw::test {
namespace {

constexpr std::string_view kCanary = "outside the plate: never touched\n";
constexpr std::string_view kNeighbour = ">next door\nACGT\n";

std::string Kind(const fs::path &path) {
  struct stat st;
  // lstat, not stat, so a link is described as a link with its target. An entry removed between
  // the listing and this call still gets an entry.
  if (::lstat(path.c_str(), &st) != 0) return "gone while looked at";
  if (S_ISLNK(st.st_mode)) return "link -> " + fs::read_symlink(path).string();
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode)) return "character device";
  if (S_ISREG(st.st_mode)) return FileEntry(ReadBytes(path));
  return "other";
}

}  // namespace

Tree TakeWorkFiles(Tree &tree) {
  Tree work;
  for (auto it = tree.begin(); it != tree.end();) {
    // This is a starts-with test on the whole relative path, so only work files at the top of the
    // snapshot match. erase hands back the next iterator, so no entry is skipped.
    if (it->first.rfind(".out.fasta.tidewell-", 0) == 0) {
      work.insert(*it);
      it = tree.erase(it);
    } else {
      ++it;
    }
  }
  return work;
}

std::string FileEntry(std::string_view bytes) {
  // Up to 200 bytes show inline. A 300-byte file shows as "file of 300 bytes, digest" followed by
  // its std::hash value.
  if (bytes.size() <= 200) return "file \"" + std::string(bytes) + "\"";
  return "file of " + std::to_string(bytes.size()) + " bytes, digest " +
         std::to_string(std::hash<std::string_view>()(bytes));
}

Tree Snapshot(const std::string &root) {
  Tree tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Lexically: a link is a name in the tree, never followed.
    tree[it->path().lexically_relative(root).string()] = Kind(it->path());
  }
  return tree;
}

Plate::Plate() : folder(root.MakeDir("plate")) {
  root.Write("canary.seq", kCanary);
  root.Write("next/door.seq", kNeighbour);
}

std::string Plate::Write(std::string_view name, std::string_view bytes) const {
  return root.Write("plate/" + std::string(name), bytes);
}

bool Plate::OutsideIsUntouched() const {
  Tree outside = Snapshot(root.path());
  std::erase_if(outside, [](const auto &entry) {
    // Only "plate" itself and paths under "plate/" are dropped, so a sibling such as "plate2"
    // would still make the comparison fail.
    return entry.first == "plate" || entry.first.rfind("plate/", 0) == 0;
  });
  const Tree expected = {
      {"canary.seq", FileEntry(kCanary)},
      {"next", "folder"},
      {"next/door.seq", FileEntry(kNeighbour)},
  };
  return outside == expected;
}

}  // namespace tw::test
