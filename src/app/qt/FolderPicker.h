// The modal folder picker behind LOAD....
//
//   std::optional<std::string> folder = PickFolder("Please select the folder", form);
//   folder => "/data/plate1" when a folder was confirmed; nullopt on cancel
//
// It is Qt's own folder dialog (never a desktop's native one), showing and
// confirming folders of the file system only, titled as asked. It keeps
// nothing between runs: no settings file, no history of places visited
// ("Recent Places"), no last folder (NoSettings.h). It opens in the same
// place every time, the user's home folder, with nothing picked: never on
// the folder chosen before (Qt's dialog would otherwise return to the last
// folder visited).
// The path comes back as the dialog gives it: full, without a separator at
// its end, except for the root folder "/"; it is taken unchanged, in UTF-8
// as every text the core gets (Utf8.h). The dialog fits into the screen's
// available area, frame included, at any scale, and is centred on it.
//
// While it is open, no other window of the program takes input.
//
// Tests put a responder in place (ScopedFolderPicker, ScopedResponder.h): it
// is asked instead of the dialog, with what the dialog would have been
// given, and answers as the user would.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "app/qt/ScopedResponder.h"

class QWidget;

namespace tw {

struct FolderPickRequest {
  QString title;
  QString startFolder;  // where the dialog opens, the same every time
  QWidget *owner;
};

using ScopedFolderPicker = ScopedResponder<FolderPickRequest, std::optional<std::string>>;

std::optional<std::string> PickFolder(std::string_view title, QWidget *owner);

}  // namespace tw
