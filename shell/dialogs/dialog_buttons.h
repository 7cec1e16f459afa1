#pragma once
// What the options dialogs' shared buttons and boxes do.
#include "shell/dialogs/dialog_host.h"
#include "shell/main/shell_state.h"

// An error box captioned "Notice..." over the dialog.
void ShowDialogError(const Shell &shell, const DialogWindow &window, const char *text);
// Batch mode shows the dialog's output box as the output folder.
void ShowBatchMode(const DialogControls &controls);
// "Browse..." of an output box: outside batch mode the save dialog for the
// output type, proposing the box's name with the type's extension; in batch
// mode the folder browser. The choice replaces the box's text.
void BrowseForOutput(const Shell &shell, DialogWindow *window, int boxId, bool batch, int type, const char *title);
// "Help" with the dialog's page, or "FA&Qs".
void OpenHelpButton(Shell *shell, int id, const char *page);
