// A temporary folder for one test, removed with everything in it (read-only
// marks and immutable attributes notwithstanding) when the test ends.
//
// Paths are UTF-8 texts with the system's separator: `dir / "sub/a.seq"`
// is "<dir>/sub/a.seq" on POSIX and "<dir>\sub\a.seq" on Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/Directory.h"
#include "platform/Path.h"

namespace tw::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &path() const { return path_; }
  std::string operator/(std::string_view name) const {
    std::string path = path_ + kPathSeparator;
    for (const char c : name) path.push_back(c == '/' ? kPathSeparator : c);
    return path;
  }

  // Writes a file (making its folders), returns its path.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  std::string MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

// The path of a UTF-8 text, for std::filesystem and the streams (on
// Windows a full path, long ones in the \\?\ form).
std::filesystem::path FsPath(const std::string &path);

// A C stream on the path, opened with `mode` as fopen takes it ("rb",
// "wb"); null when it cannot be. On Windows by the wide name: a narrow one
// goes through the ANSI code page, which may lack the name's characters.
std::FILE *OpenStream(const std::string &path, const char *mode);

std::string ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, std::string_view bytes);
bool Exists(const std::string &path);  // without following a link
bool IsReadOnly(const std::string &path);
void SetReadOnly(const std::string &path, bool readOnly);

// The folder at path, opened as a run holds it; a failure to open it fails
// the test.
Directory OpenedFolder(const std::string &path);

// The folder's entries, as a walk lists them; a listing that fails fails
// the test.
std::vector<DirEntry> EntriesOf(const Directory &folder);

// Opens the file at path for reading as a run does: its folder first, then
// the file by its name in that folder. A folder that cannot be opened gives
// its own status.
//   OpenForReadingAt("/plate/a.seq", file)  => dir "/plate", then "a.seq" in it
Status OpenForReadingAt(const std::string &path, File &file);

// The last separator of a path: the folder before it, the name after it.
//   FolderAndName("/plate/a.seq") => {"/plate", "a.seq"},  ("/dev") => {"/", "dev"}
std::pair<std::string, std::string> FolderAndName(const std::string &path);

}  // namespace tw::test
