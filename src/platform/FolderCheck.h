// Whether a path names a folder that can be searched, for a caller that
// wants to name what is wrong with its folder before it starts any work.
// The path is taken as given; a link to a folder counts as that folder.
//
//   CheckFolder("/data/plate-7")  => ok
//   CheckFolder("/no/such")       => Status{2, ENOENT}   "No such file or directory"
//   CheckFolder("/data/a.seq")    => Status{3, ENOTDIR}  "Not a directory"
//   CheckFolder("/data/locked")   => Status{5, EACCES}   "Permission denied"
//                                    (no search permission for this process)
#pragma once

#include <string>

#include "platform/Status.h"

namespace tw {

Status CheckFolder(const std::string &path);

}  // namespace tw
