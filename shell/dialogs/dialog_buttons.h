#pragma once
// What the options dialogs' shared buttons and boxes do.
#include "shell/dialogs/dialog_host.h"
#include "shell/main/shell_state.h"

// An error box captioned "Notice..." over the dialog.
void ShowDialogError(const Shell &shell, const DialogWindow &window, const char *text);
// "Help" with the dialog's page, or "FA&Qs".
void OpenHelpButton(Shell *shell, int id, const char *page);
