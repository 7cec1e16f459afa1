/*
 * Finds or starts the outside batch editor and hands it work. FindBatchEditor walks the top
 * windows carrying the editor's title and accepts the first one that answers the identify message.
 * When no such window exists, it starts the editor program itself, at most once per call.
 * SendBatchJob and BatchButton both go through FindBatchEditor, so either of them may start the
 * editor.
 */
#include "shell/launch/batch_editor.h"

#include "shell/launch/launch_tool.h"
#include "shell/main/notices.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

const char kBatchEditorTitle[] = "Ozm Batch Editor";
const char kSchedulerError[] = "Error loading the Ozm scheduler.";

}  // namespace

WindowId FindBatchEditor(const Shell &shell) {
    const UiPort &port = shell.port;
    // The elapsed time is an unsigned difference, so it stays right even when the millisecond
    // counter wraps around.
    uint32_t start = port.milliseconds(port.context);
    bool started = false;
    WindowId last = 0;
    // Polls without pausing: the editor may still be starting up.
    while (port.milliseconds(port.context) - start < kBatchWaitMs) {
        WindowId window = port.findTopWindow(port.context, last, kBatchEditorTitle);
        if (window) {
            // The window is remembered so that the next search continues after it; a titled window
            // that fails to identify is simply passed over.
            last = window;
            if (port.sendMessage(port.context, window, kBatchIdentifyMessage, 0, 0) == kBatchIdentifyAnswer) {
                port.bringToFront(port.context, window);
                return window;
            }
            continue;
        }
        // A search that ends empty restarts from the top. The program is started only when no
        // titled window was seen at all, and only once per call; after that, polling continues
        // until the editor answers or the time runs out.
        bool noneExists = last == 0;
        last = 0;
        if (noneExists && !started) {
            started = true;
            // The editor is opened on the default list in the program folder, with the main
            // dialog's number and the /D switch.
            std::string command = Format("%sOzmBatch.EXE \"%sDefault.olst\" /#%i /D", shell.programFolder.c_str(),
                                         shell.programFolder.c_str(), MainDialogNumber(shell));
            if (!StartCommand(shell, command)) {
                PostNotice(shell, kSchedulerError);
                return 0;
            }
        }
    }
    return 0;
}

intptr_t SendBatchJob(const Shell &shell, const std::string &job) {
    WindowId editor = FindBatchEditor(shell);
    if (!editor) return 0;
    const UiPort &port = shell.port;
    uint32_t start = port.milliseconds(port.context);
    intptr_t answer;
    // Each send is retried while the editor answers 0 and the wait lasts, timed from the moment
    // the editor was found. The text goes with its terminating zero.
    do {
        answer = port.sendCopyData(port.context, editor, shell.mainDialog, 1, job.c_str(),
                                   static_cast<unsigned>(job.size() + 1));
    } while (answer == 0 && port.milliseconds(port.context) - start < kBatchWaitMs);
    return answer;
}

void BatchButton(const Shell &shell) {
    std::string last = shell.selection;
    // A quoted selection ends with '"', which would hide the extension, so the quote is dropped
    // for this check only.
    if (!last.empty() && last.back() == '"') last.pop_back();
    if (!shell.selection.empty() && EqualsFolded(ExtensionOf(last.c_str()), ".olst")) {
        std::string command = Format("%sOzmBatch.EXE \"%s\" /#%i", shell.programFolder.c_str(), shell.selection.c_str(),
                                     MainDialogNumber(shell));
        if (!StartCommand(shell, command)) PostNotice(shell, kSchedulerError);
        return;
    }
    // Otherwise the editor is only found, or started, and brought to the front once it answers.
    FindBatchEditor(shell);
}
