// What the work file does alike on every system: the look before the
// rename, the check after it and the look of the clean-up.
#include "platform/WorkFile.h"

#include <utility>

namespace tw {

WorkFile::WorkFile(WorkFile &&other) noexcept { *this = std::move(other); }

WorkFile &WorkFile::operator=(WorkFile &&other) noexcept {
  if (this == &other) return *this;
  Discard();
  folder_ = std::exchange(other.folder_, nullptr);
  prefix_ = std::move(other.prefix_);
  resultName_ = std::move(other.resultName_);
  name_ = std::exchange(other.name_, std::string());
  file_ = std::move(other.file_);
  kept_ = std::exchange(other.kept_, false);
  keptState_ = other.keptState_;
  // The removal at the program's end goes with the file.
  const bool armed = other.removeOnTermination_.Armed();
  other.removeOnTermination_.Disarm();
  if (armed) removeOnTermination_.Arm(*folder_, name_);
  return *this;
}

Status WorkFile::Create(const Directory &folder, const std::string &prefix, const std::string &resultName,
                        unsigned permissions, WorkFile &work) {
  work.Discard();
  work.folder_ = &folder;
  work.prefix_ = prefix;
  work.resultName_ = resultName;
  const Status status = work.OpenNew(permissions);
  if (status.ok() && !work.name_.empty()) work.removeOnTermination_.Arm(folder, work.name_);
  return status;
}

Status WorkFile::Keep(EntryInfo &compared, bool &changed) {
  changed = false;
  if (!file_.IsOpen() || kept_) return {kErrInvalidHandle, 0, nullptr};
  EntryInfo now;
  Status status = folder_->Inspect(resultName_, now);
  if (!status.ok()) return status;
  if (!(now == compared)) {
    compared = now;
    changed = true;
    return Status::Ok();
  }
  // From here a signal leaves a named work file behind rather than risk
  // removing a file of that name that is no longer this one; the next run
  // of the same result removes it.
  removeOnTermination_.Disarm();
  bool taken = false;
  status = RenameOverResult(compared.kind != EntryKind::Missing, taken);
  if (!status.ok() || taken) {
    if (!name_.empty()) removeOnTermination_.Arm(*folder_, name_);
    if (!status.ok()) return status;
    changed = true;
    return folder_->Inspect(resultName_, compared);
  }
  // Once renamed it is no longer the run's to empty or remove, whatever the
  // check after the rename finds.
  kept_ = true;
  name_.clear();
  FileState kept;
  status = file_.CurrentState(kept);
  if (status.ok() && !NameLeadsTo(*folder_, resultName_, kept)) status = kNotTheWorkFile;
  if (!status.ok()) return status;
  keptState_ = kept;
  return AfterRename();
}

bool WorkFile::InPlace() const { return kept_ && NameLeadsTo(*folder_, resultName_, keptState_, true); }

void WorkFile::Discard() noexcept {
  removeOnTermination_.Disarm();
  if (file_.IsOpen() && !kept_) Remove();
  file_.Close();
  name_.clear();
  kept_ = false;
}

bool WorkFile::NameLeadsTo(const Directory &folder, const std::string &name, const FileState &state, bool sameSize) {
  EntryInfo at;
  return folder.Inspect(name, at).ok() && at.kind == EntryKind::File && at.state.id == state.id &&
         (!sameSize || at.state.size == state.size);
}

}  // namespace tw
