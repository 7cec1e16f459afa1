#pragma once
// The state of the one shell process, shared by the main window, the tool
// launching and every options dialog.
#include <string>

#include "shell/main/settings.h"
#include "shell/port/ui_port.h"

// Size of the main dialog's file-name box as the shell fetches it.
constexpr unsigned kSelectionSize = 64512;

// Where a recognised video sits: inside a self-playing executable it starts at
// an offset and carries the switches of its player.
struct EmbeddedVideo {
    int offset = 0;
    std::string playerSwitches;  // at most 255 characters
};

struct Shell {
    UiPort port;
    WindowId mainDialog = 0;
    WindowId toolPanel = 0;
    std::string programFolder;  // ends with its separator
    std::string selection;
    std::string startupArgument;
    ShellSettings settings;  // settings.currentFolder is the CurrentFolder
    EmbeddedVideo embedded;
    unsigned toolWroteOutputMessage = 0;  // registered under kToolWroteOutputName; 0 until then
};

// ProgramFolder: the executable's path cut after its last "\" or ":".
void SetProgramFolder(Shell *shell, const char *modulePath);
void SetStartupArgument(Shell *shell, const char *commandLine);
// Refreshes the Selection from the main dialog's file-name box.
void FetchSelection(Shell *shell, unsigned size = kSelectionSize);
// Makes CurrentFolder the process's current directory again.
void RestoreCurrentFolder(const Shell &shell);
