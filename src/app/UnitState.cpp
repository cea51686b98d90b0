/*
 * Keeps the unit's folder and file list in file-local globals behind accessors; the list exists
 * only from FormCreateState to FormCloseState.
 */
#include "app/UnitState.h"

#include <memory>
#include <utility>

namespace tw::unit1 {
namespace {

std::string SeqFolderValue;
std::unique_ptr<StringList> SeqFileListValue;

}  // namespace

const std::string &SeqFolder() { return SeqFolderValue; }

void SetSeqFolder(std::string folder) { SeqFolderValue = std::move(folder); }

StringList *SeqFileList() { return SeqFileListValue.get(); }

void FillSeqFileList(const StringList &names) {
  // Before FormCreateState or after FormCloseState, the names are dropped.
  if (SeqFileListValue != nullptr) *SeqFileListValue = names;
}

void FormCreateState() {
  SeqFileListValue = std::make_unique<StringList>();
  SeqFolderValue.clear();
}

void FormCloseState() { SeqFileListValue.reset(); }

}  // namespace tw::unit1
