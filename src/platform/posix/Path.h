// The lexical folding behind AbsolutePath on POSIX, for an absolute path.
//   FoldAbsolutePath("//data/./x/../a.seq") => "/data/a.seq"
#pragma once

#include <string>
#include <string_view>

namespace tw {

std::string FoldAbsolutePath(std::string_view absolute);

}  // namespace tw
