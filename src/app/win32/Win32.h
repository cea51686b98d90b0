// The Windows headers as the window uses them, with the common controls and
// the shell's folder picker.
#pragma once

#include "platform/win32/Windows.h"

#include <commctrl.h>
#include <shlobj.h>
