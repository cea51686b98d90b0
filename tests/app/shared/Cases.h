// Cases that the tests of the windows' shared part and those of each window
// read alike: the title rule and the failure rule, which the shared part
// gives and each window shows through its own toolkit.
//
//   for (const TitleCase &c : kTitleCases) EXPECT_EQ(Title(c.path), c.title);
//   for (const FailureCase &c : kFailureCases) ... RunHandled(c.raise) shows c.shown
#pragma once

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "fasta/Failures.h"

namespace tw::test {

struct TitleCase {
  const char *path;
  const char *title;
};

inline constexpr TitleCase kTitleCases[] = {
    {"/usr/bin/tidewell", "tidewell"},
    {"/opt/TIDEWELL.bin", "Tidewell"},
    {"/home/a.b/TideWell.v2.1", "Tidewell"},  // a "." in a folder is no cut
    {"tidewell", "tidewell"},
    {"\xC3\x89" "CLUSE", "\xC3\x89" "cluse"},       // the first character whole
    {"/x/\xC3\x89" "CLUSE", "\xC3\x89" "cluse"},    // and after a folder
    {"/x/.hidden", ""},
#ifdef _WIN32
    {"C:\\Program Files\\TIDEWELL\\TIDEWELL.EXE", "Tidewell"},
#else
    {"/x/a\\B.C", "a\\b"},  // "\" is a name's character on POSIX
#endif
};

// A handler that raises (or, with no raise, ends as it should) and what the
// error box then shows: nothing for the silent stop.
struct FailureCase {
  std::function<void()> raise;
  std::vector<std::string> shown;
};

inline const FailureCase kFailureCases[] = {
    {nullptr, {}},
    {[] { throw EAbort(); }, {}},
    {[] { throw EInOutError(5); }, {"File access denied."}},
    {[] { throw EInOutError(112); }, {"I/O error 112."}},
    {[] { throw EFOpenError("/plate/x.seq", "Is a directory"); },
     {"Cannot open file \"/plate/x.seq\". Is a directory."}},
    {[] { throw std::runtime_error("Ends in a stop."); }, {"Ends in a stop."}},
    {[] { throw std::runtime_error("Done!!!"); }, {"Done!!!"}},
    {[] { throw std::bad_alloc(); }, {"Out of memory."}},
    {[] { throw 42; }, {"Unexpected failure."}},
};

}  // namespace tw::test
