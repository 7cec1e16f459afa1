/*
 * Behaviour shared by the options dialogs' buttons: error boxes, help buttons, batch-mode
 * relabelling and output browsing. Everything goes through the shell's port or the window's
 * control callbacks, never a window directly.
 */
#include "shell/dialogs/dialog_buttons.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_ids.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/choosers.h"
#include "shell/launch/name_list.h"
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

void ShowBatchMode(const DialogControls &c) {
    c.setText(c.context, IDG_OUTPUT_INFO, " &Output directory info: ");
    // Start stays disabled in batch mode, which is why OnClose handlers ignore IDB_START there.
    c.enable(c.context, IDB_START, false);
}

void BrowseForOutput(const Shell &shell, DialogWindow *window, int boxId, bool batch, int type, const char *title) {
    const DialogControls &c = window->controls;
    std::string name = BoxText(c, boxId);
    bool chosen;
    if (batch) {
        chosen = ChooseFolder(shell, window->window, "Choose the output directory...", &name);
    } else {
        name = ReplaceExtension(name, "");
        chosen = ChooseOutputFile(shell, &name, type, title, window->window);
    }
    // A cancelled chooser leaves the box as it was.
    if (chosen) c.setText(c.context, boxId, name.c_str());
}
