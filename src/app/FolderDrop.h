// What a drop from the file manager onto either window chooses: the one
// folder dropped, as the folder picker gives a folder (no separator at its
// end, but a root's), or nothing, when a file, several items or something
// that is not a folder was dropped. `isFolder` asks the system.
//
//   DroppedFolder({"/data/plate"}, isFolder)       => "/data/plate"
//   DroppedFolder({"/data/plate/"}, isFolder)      => "/data/plate"
//   DroppedFolder({"/"}, isFolder)                 => "/"
//   DroppedFolder({"C:\\"}, isFolder)              => "C:\\"        (Windows)
//   DroppedFolder({"/data/a.seq"}, isFolder)       => nullopt
//   DroppedFolder({"/data/p1", "/data/p2"}, ...)   => nullopt
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

std::optional<std::string> DroppedFolder(const std::vector<std::string> &items,
                                         const std::function<bool(const std::string &)> &isFolder);

}  // namespace tw
