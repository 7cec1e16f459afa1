/*
 * Routes the ToolPanel's button clicks and private messages to the tools, dialogs and web pages.
 * Commands that work on the chosen files first refresh the Selection from the file-name box. Each
 * time the panel shows, PostShowMessages queues the start-up argument (when there is one) and the
 * version check. Both then arrive through HandlePrivateMessage.
 */
#include "shell/main/tool_panel.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/launch/batch_editor.h"
#include "shell/launch/direct_tools.h"
#include "shell/launch/name_list.h"
#include "shell/main/messages.h"
#include "shell/main/notices.h"

void HandleToolPanelCommand(Shell *shell, int id) {
    switch (id) {
    case IDB_QUARV:
        // Fetched again for each command that reads the chosen names, since the box may have
        // changed since the last fetch.
        FetchSelection(shell);
        OpenCompressor(shell);
        break;
    case IDB_DROV:
        FetchSelection(shell);
        OpenDrovelCompressor(shell);
        break;
    case IDB_ADVANCED_PLAY: OpenPlayerOptions(shell, nullptr); break;
    case IDB_MIX_IN_SOUND: OpenMixerChoice(shell); break;
    case IDB_CONVERT:
        FetchSelection(shell);
        OpenConverter(shell);
        break;
    case IDB_ANALYZE: AnalyseSelection(shell); break;
    case IDB_LIST_FILES:
        FetchSelection(shell);
        OpenListEditorFromSelection(shell);
        break;
    case IDB_FILE_INFO: ShowFileInformation(shell); break;
    case IDB_SYSTEM_INFO: ShowSystemInformation(*shell); break;
    case IDB_BATCH:
        FetchSelection(shell);
        BatchButton(*shell);
        break;
    case IDB_NEW_VERSION: AskForNewVersion(shell); break;
    case IDB_HELP: ShowHelpPage(shell, "lp2"); break;
    case IDB_FAQS: ShowFaqPage(shell); break;
    case IDB_ABOUT:
    case IDB_ABOUT_ALSO: ShowAboutBox(shell); break;
    default: break;
    }
}

void OpenStartupArgument(Shell *shell) {
    // The argument may be quoted; its extension decides.
    std::string name;
    // Only the first name decides, and TakeNextName handles its quotes; the whole argument is
    // still passed on to the editor or player.
    TakeNextName(shell->startupArgument.c_str(), &name);
    if (IsListFileName(name.c_str())) {
        OpenListEditor(shell, shell->startupArgument);
    } else {
        OpenPlayerOptions(shell, &shell->startupArgument);
    }
}

bool HandlePrivateMessage(Shell *shell, unsigned message, intptr_t lParam) {
    switch (message) {
    // lParam is the text address that PostNotice put there.
    case MSG_SHOW_NOTICE: HandleNotice(*shell, reinterpret_cast<const char *>(lParam)); return true;
    case MSG_PLAY_SELECTION: PlaySelection(shell); return true;
    case MSG_OPEN_STARTUP_ARGUMENT: OpenStartupArgument(shell); return true;
    case MSG_CHECK_VERSION: CheckVersionPeriodically(shell); return true;
    default: return false;
    }
}

void PostShowMessages(const Shell &shell) {
    const UiPort &port = shell.port;
    if (!shell.startupArgument.empty()) {
        port.postMessage(port.context, shell.toolPanel, MSG_OPEN_STARTUP_ARGUMENT, 0, 0);
    }
    // Posted on every showing; CheckVersionOn's own date tests keep it from asking more than once
    // a week.
    port.postMessage(port.context, shell.toolPanel, MSG_CHECK_VERSION, 0, 0);
}
