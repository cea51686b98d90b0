// The state the main window's unit holds, whatever toolkit draws the
// window: SeqFolder, the folder chosen last, and SeqFileList, the names the
// last build run listed. They belong to the unit, not to the window:
// FormCreate makes the list empty and empties the folder, FormClose
// releases the list, and nothing uses it after that.
//
//   unit1::FormCreateState();         SeqFolder() => "", SeqFileList() => {}
//   unit1::SetSeqFolder("/plate");    SeqFolder() => "/plate"
//   unit1::FillSeqFileList({"a.seq"}) SeqFileList() => {"a.seq"}
//   unit1::FormCloseState();          SeqFileList() => null
#pragma once

#include <string>

#include "fasta/FileList.h"

namespace tw::unit1 {

const std::string &SeqFolder();
void SetSeqFolder(std::string folder);

// Null outside the time from FormCreate to FormClose.
StringList *SeqFileList();
// Fills the list, while it exists, with the names a run listed.
void FillSeqFileList(const StringList &names);

void FormCreateState();
void FormCloseState();

}  // namespace tw::unit1
