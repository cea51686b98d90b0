/*
 * POSIX side of the helpers: paths are byte strings passed straight to fopen, chmod and lstat.
 * TempDir makes a uniquely named folder with mkdtemp. Its destructor first removes the folder
 * plainly, and calls MakeRemovable only if something remains: it clears chattr attributes and
 * gives the owner full access before a second removal. Exists, IsReadOnly and SetReadOnly use
 * lstat, so a link is judged by itself, not by its target.
 */
#include "support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tw::test {
namespace {

void MakeRemovable(const fs::path &root) {
  std::error_code ec;
  // Immutable and append-only attributes, set by some tests, block removal.
  // Where chattr fails there is nothing of the kind to clear.
  if (std::system(("chattr -R -i -a '" + root.string() + "' >/dev/null 2>&1").c_str()) != 0) {
  }
  // The error_code form ends the walk at the first error instead of throwing. Links are skipped
  // because chmod follows them and would change their targets.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_symlink()) ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(root.c_str(), 0700);
}

}  // namespace

// Going through u8string makes std::filesystem take the bytes as UTF-8 rather than in the locale's
// encoding.
fs::path FsPath(const std::string &path) { return fs::path(std::u8string(path.begin(), path.end())); }

std::FILE *OpenStream(const std::string &path, const char *mode) { return std::fopen(path.c_str(), mode); }

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tidewell-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so the buffer then holds the folder it made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (fs::exists(path_, ec)) {
    MakeRemovable(path_);
    fs::remove_all(path_, ec);
  }
}

bool Exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsReadOnly(const std::string &path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) throw std::runtime_error("no such entry " + path);
  return (st.st_mode & S_IWUSR) == 0;
}

void SetReadOnly(const std::string &path, bool readOnly) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) throw std::runtime_error("no such entry " + path);
  // Making an entry read-only clears all three write bits; making it writable sets only the
  // owner's. The mask drops the file-type bits from st_mode.
  const mode_t mode = readOnly ? (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
  ::chmod(path.c_str(), mode & 07777);
}

}  // namespace tw::test
