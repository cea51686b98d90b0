#include "cleanup/FilesRead.h"

namespace tw {

void FilesRead::Add(const std::string &name, const FileState &state, ReadExtent extent) {
  files_[name] = Read{state, extent};
}

KeepReason FilesRead::Check(const std::string &name, const FileState &now) const {
  const auto it = files_.find(name);
  if (it == files_.end()) return KeepReason::ArrivedDuringRun;
  if (it->second.extent.cutAtNul) return KeepReason::CutAtNul;
  // A file whose size changed while it was read has changed since, too.
  if (!it->second.extent.readAll || it->second.state != now) return KeepReason::ChangedSinceRead;
  return KeepReason::None;
}

}  // namespace tw
