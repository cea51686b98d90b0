/*
 * Test helpers shared by both systems: TempDir members that create files and folders under the
 * temporary folder, reading and writing whole files as bytes through C streams, and opening a file
 * the way a run does, folder first and then the name within it. Write and MakeDir build their
 * paths with operator/, so forward slashes become the system separator, and then pass them through
 * FsPath for std::filesystem. Stream closes any file still open when it leaves scope.
 */
#include "support/TempDir.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tw::test {

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  const std::string path = *this / relative;
  // Missing parent folders are made first, so Write("sub/a.seq", …) works when sub does not exist
  // yet.
  fs::create_directories(FsPath(path).parent_path());
  WriteBytes(path, bytes);
  return path;
}

std::string TempDir::MakeDir(std::string_view relative) const {
  const std::string path = *this / relative;
  fs::create_directories(FsPath(path));
  return path;
}

namespace {

// An open stream, closed as it goes.
struct Stream {
  // Holds the stream from OpenStream, which may be null; the destructor closes it only when it is
  // not.
  Stream(const std::string &path, const char *mode) : file(OpenStream(path, mode)) {}
  ~Stream() {
    if (file != nullptr) std::fclose(file);
  }
  Stream(const Stream &) = delete;
  Stream &operator=(const Stream &) = delete;
  std::FILE *file;
};

}  // namespace

std::string ReadBytes(const std::string &path) {
  const Stream in(path, "rb");
  if (in.file == nullptr) throw std::runtime_error("cannot read " + path);
  std::string bytes;
  char block[65536];
  while (const std::size_t got = std::fread(block, 1, sizeof block, in.file)) bytes.append(block, got);
  // fread returns 0 both at end of file and on an error, so ferror tells a failed read from the
  // end.
  if (std::ferror(in.file)) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteBytes(const std::string &path, std::string_view bytes) {
  Stream out(path, "wb");
  // The stream is closed here rather than by ~Stream, so a failure to flush on close is reported;
  // exchange nulls the member so the destructor does not close it again.
  if (out.file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size() ||
      std::fclose(std::exchange(out.file, nullptr)) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::pair<std::string, std::string> FolderAndName(const std::string &path) {
  const std::size_t cut = path.find_last_of(kPathSeparator);
  // A path with no separator, such as "a.seq", gives {".", "a.seq"}.
  if (cut == std::string::npos) return {".", path};
  return {cut == 0 ? path.substr(0, 1) : path.substr(0, cut), path.substr(cut + 1)};
}

Status OpenForReadingAt(const std::string &path, File &file) {
  const auto [folder, name] = FolderAndName(path);
  Directory dir;
  const Status status = Directory::Open(folder, dir);
  return status.ok() ? dir.OpenForReading(name, file) : status;
}

Directory OpenedFolder(const std::string &path) {
  Directory dir;
  // EXPECT rather than ASSERT, as gtest's ASSERT needs a void function; the test goes on with
  // whatever Open left in dir.
  EXPECT_TRUE(Directory::Open(path, dir).ok()) << path;
  return dir;
}

std::vector<DirEntry> EntriesOf(const Directory &folder) {
  std::vector<DirEntry> entries;
  EXPECT_TRUE(folder.List(entries).ok());
  return entries;
}

}  // namespace tw::test
