/*
 * Error boxes are shown at once by ShowError, or later: PostNotice queues the text's address for
 * the ToolPanel, whose private-message handler passes it to HandleNotice.
 */
#include "shell/main/notices.h"

#include "shell/main/messages.h"

const char kNoticeCaption[] = "Notice...";

void ShowError(const Shell &shell, const char *text) {
    shell.port.messageBox(shell.port.context, shell.mainDialog, text, kNoticeCaption, BOX_ICON_ERROR);
}

void PostNotice(const Shell &shell, const char *text) {
    shell.port.postMessage(shell.port.context, shell.toolPanel, MSG_SHOW_NOTICE, 0, reinterpret_cast<intptr_t>(text));
}

void HandleNotice(const Shell &shell, const char *text) { ShowError(shell, text); }
