// Listing the sequence files of a folder.
//
// FindFilesToList appends, without emptying the list first, the name of
// every entry of an open folder that matches a pattern, in the order of the
// directory search (DirectorySearch.h): subfolders, hidden and read-only
// entries included. A folder whose listing fails adds nothing, and the
// status says why.
//
//   FindFilesToList(plateDir, "*.seq", list)  => ok, list += {"A01.seq", "a02.SEQ"}
//   LoadSeqFileList(plateDir, list)           => ok, list == {"A01.seq", "a02.SEQ"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Directory.h"
#include "platform/Status.h"

namespace tw {

using StringList = std::vector<std::string>;

// A sequence file's name ends in ".seq", letters in either case: the
// listing takes the names that match the pattern, the clean-up those with
// the extension, and a name is the one exactly when it is the other.
inline constexpr std::string_view kSeqExtension = ".seq";
inline constexpr std::string_view kSeqPattern = "*.seq";

Status FindFilesToList(const Directory &folder, std::string_view pattern, StringList &list);

// Empties the list and fills it with the sequence files of folder.
Status LoadSeqFileList(const Directory &folder, StringList &list);

}  // namespace tw
