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

Directory OpenedFolder(const std::string &path) {
  Directory dir;
  EXPECT_TRUE(Directory::Open(path, dir).ok()) << path;
  return dir;
}

}  // namespace tw::test
