#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tw::test {

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  const std::string path = *this / relative;
  fs::create_directories(FsPath(path).parent_path());
  WriteBytes(path, bytes);
  return path;
}

std::string TempDir::MakeDir(std::string_view relative) const {
  const std::string path = *this / relative;
  fs::create_directories(FsPath(path));
  return path;
}

std::string ReadBytes(const std::string &path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string &path, std::string_view bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::pair<std::string, std::string> FolderAndName(const std::string &path) {
  const std::size_t cut = path.find_last_of(kPathSeparator);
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
  EXPECT_TRUE(Directory::Open(path, dir).ok()) << path;
  return dir;
}

std::vector<DirEntry> EntriesOf(const Directory &folder) {
  std::vector<DirEntry> entries;
  EXPECT_TRUE(folder.List(entries).ok());
  return entries;
}

}  // namespace tw::test
