// The window of OzmSIw.EXE: the system information text, read-only and
// selectable, with a button that copies all of it.
#pragma once

#include <windows.h>

#include <string>

extern const char kSystemWindowTitle[];

// The window over text (lines ending in "\n"); null when it cannot be made.
HWND CreateSystemWindow(HINSTANCE instance, const std::string &text);
