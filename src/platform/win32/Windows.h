// The Windows headers as the Windows half uses them. windows.h turns
// DeleteFile into DeleteFileW, which would rename Directory::DeleteFile in
// the files that include it; the macro is taken back here.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winternl.h>

#undef DeleteFile
