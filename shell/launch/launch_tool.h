#pragma once
// Starting the outside tools, and the questions about what is highlighted.
#include <string>

#include "shell/main/shell_state.h"

// Starts the command, or, with Shift or Ctrl held, shows it without its " /#"
// switch and leaves it on the clipboard. True when the command was started.
// Its boxes are owned by the main dialog.
bool LaunchTool(const Shell &shell, const std::string &command, const char *displayName);
// The same from a dialog that stays open: its boxes are owned by that dialog,
// so that the main dialog cannot come in front of it.
bool LaunchToolFrom(const Shell &shell, WindowId owner, const std::string &command, const char *displayName);
// True when exactly one name is highlighted, or several and the user chose to
// batch them (then *batch is set); the first name goes to firstName.
bool CheckSingleSelection(const Shell &shell, const std::string &selection, std::string *firstName, bool *batch);
// Starts a command line; false on failure.
bool StartCommand(const Shell &shell, const std::string &command);
// The main dialog's handle as the tools' " /#" value.
int MainDialogNumber(const Shell &shell);

extern const char kNoFileHighlighted[];
extern const char kSingleFileOnly[];
