#include "shell/dialogs/dialog_buttons.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_ids.h"
#include "shell/main/messages.h"

void ShowDialogError(const Shell &shell, const DialogWindow &window, const char *text) {
    shell.port.messageBox(shell.port.context, window.window, text, kNoticeCaption, BOX_ICON_ERROR);
}

void OpenHelpButton(Shell *shell, int id, const char *page) {
    if (id == IDB_HELP_PAGE) {
        ShowHelpPage(shell, page);
    } else {
        ShowFaqPage(shell);
    }
}
