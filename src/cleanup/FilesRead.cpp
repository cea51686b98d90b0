#include "cleanup/FilesRead.h"

namespace tw {

void FilesRead::Add(const std::string &name, const FileState &state, ReadExtent extent) {
  files_[name] = Read{state, extent};
}

KeepReason FilesRead::CheckName(const std::string &name) const {
  const auto it = files_.find(name);
  if (it == files_.end()) return KeepReason::ArrivedDuringRun;
  if (it->second.extent.cutAtNul) return KeepReason::CutAtNul;
  // A file whose size changed while it was read has changed since, too.
  if (it->second.extent.bytesRead != it->second.state.size) return KeepReason::ChangedSinceRead;
  return KeepReason::None;
}

KeepReason FilesRead::CheckState(const std::string &name, const FileState &before, const FileState &held,
                                 const FileState &ownChange) const {
  if (const KeepReason reason = CheckName(name); reason != KeepReason::None) return reason;
  const FileState &was = files_.at(name).state;
  // As read, or as the run's own deletion of another of its names left it,
  // with the size and modification time it was read with.
  const bool entrySame =
      before == was || (ownChange.id == was.id && before == ownChange && before.size == was.size &&
                        before.modifiedNs == was.modifiedNs);
  const bool same = entrySame && held.id == was.id && held.size == was.size && held.modifiedNs == was.modifiedNs;
  return same ? KeepReason::None : KeepReason::ChangedSinceRead;
}

KeepReason FilesRead::CheckContents(const std::string &name, std::uint64_t bytes,
                                    const Fingerprint &now) const {
  if (const KeepReason reason = CheckName(name); reason != KeepReason::None) return reason;
  const Read &read = files_.at(name);
  const bool same = bytes == read.state.size && now == read.extent.fingerprint;
  return same ? KeepReason::None : KeepReason::ChangedSinceRead;
}

}  // namespace tw
