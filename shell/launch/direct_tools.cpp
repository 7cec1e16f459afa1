/*
 * Starts the tools that act directly on the highlighted files. Each entry point first refreshes
 * shell->selection through FetchSelection, then walks it with TakeNextName. PlaySelection uses
 * RecogniseFile to sort the videos: it batches them into one player process per kind and hands all
 * other files to the system shell. The analysis and information tools start one outside program
 * per name.
 */
#include "shell/launch/direct_tools.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/recognise.h"
#include "shell/main/notices.h"
#include "shell/util/text.h"

namespace {

// The Selection is fetched one character short, as it may gain a leading quote.
constexpr unsigned kQuotableSelectionSize = kSelectionSize - 1;
constexpr size_t kMaxPlayerList = 8191;

// Each entry is a blank followed by the quoted name, so the list can follow the program name
// directly.
void AddToPlayerList(std::string *list, const std::string &name) {
    std::string entry = " \"" + name + "\"";
    // A list that would overflow the player's command line takes no more names.
    if (list->size() + entry.size() <= kMaxPlayerList) *list += entry;
}

// Tries the 'play' verb first and falls back to the file's default verb; a notice is posted only
// when both fail.
void OpenWithSystem(const Shell &shell, const std::string &name) {
    const UiPort &port = shell.port;
    const char *folder = shell.settings.currentFolder.c_str();
    if (port.shellOpen(port.context, shell.mainDialog, "play", name.c_str(), folder)) return;
    if (port.shellOpen(port.context, shell.mainDialog, nullptr, name.c_str(), folder)) return;
    PostNotice(shell, "Error opening the file.");
}

void StartPlayer(const Shell &shell, const char *program, const std::string &list, const char *error) {
    // An empty list means no file of that kind was highlighted, so no player starts.
    if (list.empty()) return;
    std::string command =
        Format("%s%s %s /! /#%i ", shell.programFolder.c_str(), program, list.c_str(), MainDialogNumber(shell));
    if (!StartCommand(shell, command)) PostNotice(shell, error);
}

}  // namespace

void PlaySelection(Shell *shell) {
    FetchSelection(shell, kQuotableSelectionSize);
    std::string list = shell->selection;
    // A selection without a leading quote is a single name that may hold blanks; quoting it keeps
    // it whole for TakeNextName.
    if (!list.empty() && list[0] != '"') list = "\"" + list + "\"";
    std::string name, lastName;
    // This first pass only finds the last name. When that name is a list file, the whole selection
    // goes to the list editor instead of any player.
    for (const char *p = list.c_str(); p;) {
        p = TakeNextName(p, &name);
        if (!name.empty()) lastName = name;
    }
    if (lastName.empty()) return;
    if (IsListFileName(lastName.c_str())) {
        OpenListEditor(shell, list);
        return;
    }
    std::string quarvList, drovelList;
    for (const char *p = list.c_str(); p;) {
        p = TakeNextName(p, &name);
        if (name.empty()) break;
        // Executables are not searched for embedded videos here, so a self-playing file goes to
        // the system shell.
        VideoKind kind = RecogniseFile(shell, "\"" + name + "\"", false);
        if (kind == VIDEO_QUARV) {
            AddToPlayerList(&quarvList, name);
        } else if (kind == VIDEO_DROVEL) {
            AddToPlayerList(&drovelList, name);
        } else {
            OpenWithSystem(*shell, name);
        }
    }
    // Each player starts at most once, with all of its names on one command line.
    StartPlayer(*shell, "QuarvPlay.exe", quarvList, "Error loading the Quarv player.");
    StartPlayer(*shell, "DrovPlw.exe", drovelList, "Error loading the Drovel player.");
}

void AnalyseSelection(Shell *shell) {
    FetchSelection(shell, kQuotableSelectionSize);
    // CountNames stops at two, which is enough to tell none, one and several apart.
    int names = CountNames(shell->selection.c_str());
    if (names > 1) {
        ShowError(*shell, kSingleFileOnly);
        return;
    }
    if (names == 0) {
        ShowError(*shell, kNoFileHighlighted);
        return;
    }
    std::string name;
    TakeNextName(shell->selection.c_str(), &name);
    VideoKind kind = RecogniseFile(shell, "\"" + name + "\"", true);
    // RecogniseFile has already shown the old-format error.
    if (kind == VIDEO_OLD_QUARV) return;
    if (kind != VIDEO_QUARV && kind != VIDEO_DROVEL) {
        PostNotice(*shell, "You can only analyze Quarv or Drovel video files.");
        return;
    }
    // The offset that RecogniseFile left in shell->embedded follows the name after '|'.
    std::string command =
        Format("%sOzmAna.EXE \"%s|%i\"", shell->programFolder.c_str(), name.c_str(), shell->embedded.offset);
    if (!StartCommand(*shell, command)) PostNotice(*shell, "Error loading OzmAna.");
}

void ShowFileInformation(Shell *shell) {
    FetchSelection(shell);
    if (CountNames(shell->selection.c_str()) == 0) {
        ShowError(*shell, kNoFileHighlighted);
        return;
    }
    std::string name;
    // One information process is started per name; the first failure posts a notice and leaves the
    // remaining names unprocessed.
    for (const char *p = shell->selection.c_str(); p;) {
        p = TakeNextName(p, &name);
        if (name.empty()) break;
        std::string command = Format("%sOzmInfo.EXE /#%i \"", shell->programFolder.c_str(), MainDialogNumber(*shell));
        command += name + "\"";
        if (!StartCommand(*shell, command)) {
            PostNotice(*shell, "Error loading OzmInfo.");
            return;
        }
    }
}

void ShowSystemInformation(const Shell &shell) {
    std::string command = Format("%sOzmSIw.EXE /#%i", shell.programFolder.c_str(), MainDialogNumber(shell));
    if (!StartCommand(shell, command)) PostNotice(shell, "Error loading Ozm system info.");
}
