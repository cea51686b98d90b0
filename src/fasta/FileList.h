// Listing the sequence files of a folder.
//
// FindFilesToList appends, without emptying the list first, the name of
// every entry that matches a pattern, in the order of the directory search
// (DirectorySearch.h): subfolders, hidden and read-only entries included. A
// folder that cannot be searched adds nothing; the forms that take an open
// folder also say why.
//
//   FindFilesToList("/plate/*.seq", list)   => list += {"A01.seq", "a02.SEQ"}
//   LoadSeqFileList("/plate", list)         => list == {"A01.seq", "a02.SEQ"}
//   LoadSeqFileList(plateDir, list)         => ok, list == {"A01.seq", "a02.SEQ"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Directory.h"
#include "platform/Status.h"

namespace tw {

using StringList = std::vector<std::string>;

inline constexpr std::string_view kSeqPattern = "*.seq";

// The pattern that lists a folder's sequence files: folder + "/*.seq".
std::string SeqListingPattern(std::string_view folder);

void FindFilesToList(std::string_view pathPattern, StringList &list);
Status FindFilesToList(const Directory &folder, std::string_view pattern, StringList &list);

// Empties the list and fills it with the sequence files of folder.
void LoadSeqFileList(std::string_view folder, StringList &list);
Status LoadSeqFileList(const Directory &folder, StringList &list);

}  // namespace tw
