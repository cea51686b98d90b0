#include "cleanup/FilesRead.h"

namespace tw {

void FilesRead::Add(const std::string &name, const FileState &state, bool whole) {
  files_[name] = Read{state, whole};
}

KeepReason FilesRead::Check(const std::string &name, const FileState &now) const {
  const auto it = files_.find(name);
  if (it == files_.end()) return KeepReason::ArrivedDuringRun;
  if (!it->second.whole) return KeepReason::CutAtNul;
  if (it->second.state != now) return KeepReason::ChangedSinceRead;
  return KeepReason::None;
}

}  // namespace tw
