// The application's title: the caption of every message box and of the
// error box, by the rule of ProgramTitle.h with Qt's lower case, in QString.
//
//   TitleFromProgramPath("/usr/bin/tidewell")      => "tidewell"
//   TitleFromProgramPath("/opt/TIDEWELL.bin")      => "Tidewell"
//   TitleFromProgramPath("/home/a.b/TideWell.v2")  => "Tidewell"
//   TitleFromProgramPath("ÉCLUSE")                 => "Écluse"
#pragma once

#include <QString>

namespace tw {

QString TitleFromProgramPath(const QString &programPath);

// The title of the running program, from its program file.
QString ApplicationTitle();

}  // namespace tw
