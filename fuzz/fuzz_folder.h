// The fuzz folder (fuzz_files.h) and a shell whose CurrentFolder it is.
#pragma once

#include <string>

#include "fuzz_files.h"
#include "shell/main/shell_state.h"
#include "shell/port/memory_port.h"

// A shell over the in-memory port: every question is answered Yes, no window
// exists.
struct FuzzShell {
    MemoryPort port;
    Shell shell;
    FuzzShell() {
        shell.port = MemoryUiPort(&port);
        shell.mainDialog = 1;
        shell.programFolder = "C:\\Ozm\\";
        shell.settings.currentFolder = FuzzFolder();
        port.tempFolder = FuzzFolder();
    }
};
