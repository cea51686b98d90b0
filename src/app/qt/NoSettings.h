// The program keeps nothing between runs, and Qt keeps nothing for it.
//
// Qt's own widgets keep settings of their own: the folder picker (Qt's file
// dialog) reads and, as it closes, writes ~/.config/QtProject.conf (and
// reads /etc/xdg/QtProject.conf): the folders visited ("Recent Places"),
// the last one, its side bar, its view. KeepNoSettings points every such
// settings file at a place where no file can be read or made, whoever runs
// the program (root included): below /dev/null, which is no folder. Qt then
// reads nothing and its writes fail quietly.
//
//   KeepNoSettings();
//   QSettings(QSettings::UserScope, "QtProject").fileName()
//       => "/dev/null/QtProject.conf", never read, never written
//
// Once, at start-up, before the first settings are read.
#pragma once

namespace tw {

void KeepNoSettings();

}  // namespace tw
