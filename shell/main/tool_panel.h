#pragma once
// The ToolPanel's commands and private messages, free of any window code.
#include <cstdint>

#include "shell/main/shell_state.h"

// Control ids of the ToolPanel (shared with the resource script).
#include "shell/resources/resource_ids.h"

void HandleToolPanelCommand(Shell *shell, int id);
// True when the message is one of the private messages (and was handled).
bool HandlePrivateMessage(Shell *shell, unsigned message, intptr_t lParam);
// Posted every time the ToolPanel is shown.
void PostShowMessages(const Shell &shell);
// The start-up argument: a list file opens the list-file editor, anything else
// the player options.
void OpenStartupArgument(Shell *shell);
