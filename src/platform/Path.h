// Paths.
//
// The tool joins a folder, a separator and a name and does nothing else: no
// separator is tested for, added at an end or removed. The separator is the
// system's: "/" on POSIX, "\" on Windows (where a drive root already ends
// in one).
//   JoinPath("/data/plate1", "A01.seq") => "/data/plate1/A01.seq"
//   JoinPath("/", "A01.seq")            => "//A01.seq"
//   JoinPath("C:\\", "A01.seq")         => "C:\\\\A01.seq"       (Windows)
//
// AbsolutePath makes a path absolute lexically: relative paths are taken
// from the working folder, "." and ".." and doubled separators are folded,
// and no link is resolved.
//   AbsolutePath("//data/./x/../a.seq") => "/data/a.seq"
//   AbsolutePath("a.seq")               => "<working folder>/a.seq"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The longest path and the longest name component the system accepts, in
// the units it counts them in (PathLength).
std::size_t MaxPathLength();
std::size_t MaxNameLength();

// The length of a UTF-8 text as the system counts it against those limits:
// bytes on POSIX, UTF-16 code units on Windows.
std::size_t PathLength(std::string_view text);

// True when name can be one entry of a folder: it holds no separator, nor,
// on Windows, a character that Windows refuses in names (< > : " / | ? *
// and control characters; ":" would name a stream of another file).
//   IsPlainName("run 1.fasta") => true,  IsPlainName("sub/x.fasta") => false
bool IsPlainName(std::string_view name);

std::string JoinPath(std::string_view folder, std::string_view name);

std::string AbsolutePath(std::string_view path);

// The path of `name` (one entry, or a path of entries) inside a folder whose
// path is already absolute, for messages: joined with one separator, never
// looked up again (on Windows a name such as "nul.seq" stays a file of the
// folder, not the device it would name in a path of its own).
//   EntryPath("/plate", "sub/a.seq") => "/plate/sub/a.seq"
//   EntryPath("/", "a.seq")          => "/a.seq"
//   EntryPath("C:\\", "nul.seq")     => "C:\\nul.seq"          (Windows)
std::string EntryPath(std::string_view absoluteFolder, std::string_view name);

}  // namespace tw
