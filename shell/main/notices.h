#pragma once
// Messages to the user: error boxes captioned "Notice..." owned by the main
// dialog, shown at once or posted to the ToolPanel to be shown later.
#include "shell/main/shell_state.h"

void ShowError(const Shell &shell, const char *text);
// The text must outlive the message: the shell posts only constant texts.
void PostNotice(const Shell &shell, const char *text);
void HandleNotice(const Shell &shell, const char *text);
