/*
 * Fills the shared Shell from the process's start data, and keeps its Selection and current folder
 * in step with the port.
 */
#include "shell/main/shell_state.h"

#include <vector>

#include "shell/util/file_names.h"
#include "shell/util/text.h"

void SetProgramFolder(Shell *shell, const char *modulePath) {
    std::string path = modulePath;
    // The cut keeps everything up to the last component, separator included: "C:\\Prog\\run.exe"
    // gives "C:\\Prog\\".
    size_t cut = static_cast<size_t>(LastComponent(modulePath) - modulePath);
    shell->programFolder = path.substr(0, cut);
    LimitLength(&shell->programFolder, 255);
}

void SetStartupArgument(Shell *shell, const char *commandLine) {
    shell->startupArgument = commandLine ? commandLine : "";
    Trim(&shell->startupArgument);
}

void FetchSelection(Shell *shell, unsigned size) {
    // The vector starts zero-filled, so an empty box gives an empty Selection; the copy stops at
    // the first NUL.
    std::vector<char> buffer(size);
    shell->port.fetchSelection(shell->port.context, buffer.data(), size);
    shell->selection = buffer.data();
}

void RestoreCurrentFolder(const Shell &shell) {
    shell.port.setCurrentFolder(shell.port.context, shell.settings.currentFolder.c_str());
}
