/*
 * Windows side of the helpers: every path goes through win32::LongPath to a wide path, so names
 * outside ASCII and paths past MAX_PATH reach the wide API whole. FsPath throws for device paths.
 * TempDir tries random names until create_directory makes a new folder. Its destructor, if a first
 * removal leaves anything, sets every entry to FILE_ATTRIBUTE_NORMAL and removes the folder again.
 */
#include "support/TempDir.h"

#include <random>
#include <stdexcept>

#include "platform/win32/Wide.h"

namespace fs = std::filesystem;

namespace tw::test {
namespace {

DWORD AttributesOf(const std::string &path) {
  const DWORD attributes = ::GetFileAttributesW(win32::LongPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw std::runtime_error("no such entry " + path);
  return attributes;
}

}  // namespace

// In the \\?\ form past MAX_PATH, which the runtime's own calls do not add.
// A name such as "nul.seq" is a device wherever Windows takes a path, never
// a file of a test's.
fs::path FsPath(const std::string &path) {
  const std::wstring full = win32::LongPath(path);
  // rfind starting at position 0 can match only at the start, so this checks for the device
  // prefix.
  if (full.rfind(L"\\\\.\\", 0) == 0) throw std::runtime_error("a device, not a file: " + path);
  return fs::path(full);
}

std::FILE *OpenStream(const std::string &path, const char *mode) {
  // Each char of the mode is widened as it is; modes such as "rb" are ASCII.
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return ::_wfopen(FsPath(path).c_str(), wideMode.c_str());
}

TempDir::TempDir() {
  std::random_device random;
  // create_directory returns false for a name that already exists, so a collision moves on to
  // another random number, up to 100 tries.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("tidewell-test-" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      const std::u8string text = candidate.u8string();
      path_.assign(text.begin(), text.end());
    }
  }
  if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(FsPath(path_), ec);
  // The folder is gone, so there are no attributes to clear.
  if (!fs::exists(FsPath(path_), ec)) return;
  // Read-only attributes, set by some tests, block removal.
  for (auto it = fs::recursive_directory_iterator(FsPath(path_), ec); !ec && it != fs::end(it); it.increment(ec)) {
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  fs::remove_all(FsPath(path_), ec);
}

bool Exists(const std::string &path) {
  return ::GetFileAttributesW(win32::LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsReadOnly(const std::string &path) { return (AttributesOf(path) & FILE_ATTRIBUTE_READONLY) != 0; }

void SetReadOnly(const std::string &path, bool readOnly) {
  // Only the read-only bit changes, and the directory bit is left out of what is written back. If
  // no bits remain, FILE_ATTRIBUTE_NORMAL is sent instead: a file with only READONLY, made
  // writable, becomes NORMAL.
  DWORD attributes = AttributesOf(path) & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  ::SetFileAttributesW(win32::LongPath(path).c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
}

}  // namespace tw::test
