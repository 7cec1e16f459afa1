/*
 * Starts outside tool processes and checks the highlighted names before a tool runs. StartCommand
 * is the single place that judges a start by the system's return value. LaunchToolFrom adds the
 * Shift or Ctrl preview and an error box owned by the caller's window. CheckSingleSelection
 * decides whether a tool gets one name, a batch of names, or nothing.
 */
#include "shell/launch/launch_tool.h"

#include "shell/launch/name_list.h"
#include "shell/main/messages.h"
#include "shell/main/notices.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

const char kNoFileHighlighted[] = "You haven't highlighted a file.";
const char kSingleFileOnly[] =
    "You must only highlight a single file. If you want to process all of the selected files into one output file, "
    "then create a list file first.";

namespace {

const char kBatchQuestion[] =
    "You have selected multiple files, do you want to batch process them one by one into separate output files?";

}  // namespace

bool StartCommand(const Shell &shell, const std::string &command) {
    // The system's rule: 32 or less is an error code.
    return shell.port.startProcess(shell.port.context, command.c_str()) > 32;
}

// The window handle is narrowed to int, the form the tools read from their ' /#' switch.
int MainDialogNumber(const Shell &shell) { return static_cast<int>(shell.mainDialog); }

bool LaunchTool(const Shell &shell, const std::string &command, const char *displayName) {
    return LaunchToolFrom(shell, shell.mainDialog, command, displayName);
}

bool LaunchToolFrom(const Shell &shell, WindowId owner, const std::string &command, const char *displayName) {
    const UiPort &port = shell.port;
    if (port.shiftOrCtrlHeld(port.context)) {
        // The command is copied so that the '#' switch can be cut from the shown and copied text
        // while the original stays intact; the handle value taken out is not used.
        std::string shown = command;
        std::string handle;
        GetSwitchStr(&shown, '#', &handle, "");
        std::string caption = Format("%s command:", displayName);
        port.messageBox(port.context, owner, shown.c_str(), caption.c_str(), BOX_ICON_INFORMATION);
        port.copyToClipboard(port.context, shown.c_str());
        // Returning false here lets callers treat the preview like a tool that did not start.
        return false;
    }
    if (StartCommand(shell, command)) return true;
    std::string text = Format("Error loading the %s.", displayName);
    port.messageBox(port.context, owner, text.c_str(), kNoticeCaption, BOX_ICON_ERROR);
    return false;
}

bool CheckSingleSelection(const Shell &shell, const std::string &selection, std::string *firstName, bool *batch) {
    const char *next = TakeNextName(selection.c_str(), firstName);
    if (firstName->empty()) {
        ShowError(shell, kNoFileHighlighted);
        return false;
    }
    // With its default limit, CountNames reports at most two, and a null next means the text held
    // a single name, so either case passes.
    if (CountNames(selection.c_str()) < 2 || !next) return true;
    // Without a batch flag the caller cannot batch, so several names are simply refused.
    if (batch) {
        int answer = shell.port.messageBox(shell.port.context, shell.mainDialog, kBatchQuestion, "Batch process?",
                                           BOX_YES_NO_CANCEL | BOX_ICON_QUESTION);
        if (answer == ANSWER_YES) {
            *batch = true;
            return true;
        }
        // Cancel returns quietly, while No falls through to the single-file error.
        if (answer == ANSWER_CANCEL) return false;
    }
    ShowError(shell, kSingleFileOnly);
    return false;
}
