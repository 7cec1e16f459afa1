#pragma once
// The shell's system services on Windows.
#include "shell/port/ui_port.h"

struct Win32PortState {
    WindowId mainDialog;  // the open-file dialog whose file-name box is the Selection
    void *waitCursor;
    void *savedCursor;
};

UiPort Win32UiPort(Win32PortState *state);
