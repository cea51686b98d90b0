#include "app/ProgramTitle.h"

#include "app/FolderSeparators.h"

namespace tw {

std::string TitleFromProgramPath(std::string_view programPath, const LowerCase &lower) {
  std::string_view name = programPath.substr(programPath.find_last_of(kFolderSeparators) + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return {};
  // The first character, whole: a lead byte and its continuation bytes (in
  // UTF-16 terms a surrogate pair stays together too).
  std::size_t first = 1;
  while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
  return std::string(name.substr(0, first)) + lower(name.substr(first));
}

}  // namespace tw
