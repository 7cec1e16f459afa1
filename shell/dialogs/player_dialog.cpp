// The player options' opening checks, handlers and command line.
#include "shell/dialogs/player_dialog.h"

#include "shell/dialogs/compiler_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/player_form_parts.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/main/help_pages.h"
#include "shell/main/messages.h"
#include "shell/main/notices.h"
#include "shell/main/settings.h"
#include "shell/util/text.h"

// Asked by OnQuick before the current switches are stored as the quick-play settings.
const char kQuickPlayQuestion[] =
    "Do you want to use the current settings as the quick play (Explorer double-click) settings?";

namespace {

constexpr size_t kTitleListLength = 255;

PlayerDialog &Record(void *record) { return *static_cast<PlayerDialog *>(record); }
// Every kind other than VIDEO_QUARV is handled as Drovel.
bool IsQuarv(const PlayerDialog &d) { return d.kind == VIDEO_QUARV; }

void Load(const PlayerDialog &d, const DialogControls &c) {
    if (IsQuarv(d)) {
        LoadQuarvPlayerControls(PlayerSwitches(d), c);
    } else {
        LoadDrovelPlayerControls(PlayerSwitches(d), c);
    }
}

void Save(const PlayerDialog &d, const DialogControls &c) {
    // Writes the controls straight into the settings string that PlayerSwitches names.
    PlayerSwitches(d) = IsQuarv(d) ? SaveQuarvPlayerSwitches(c) : SaveDrovelPlayerSwitches(c);
}

// The title shows the play list without its offsets, and the combos are filled before Load sets
// them.
void OnInit(void *record, DialogWindow *window) {
    PlayerDialog &d = Record(record);
    const DialogControls &c = window->controls;
    const char *name = IsQuarv(d) ? "Quarv Player" : "Drovel Player";
    window->setTitle(window->context, Format("%s - %s ...", name, PlayListForTitle(d.playList).c_str()).c_str());
    if (IsQuarv(d)) {
        FillQuarvPlayerCombos(c);
    } else {
        FillDrovelPlayerCombos(c);
    }
    Load(d, c);
}

// The switches are saved and the player is started while the dialog stays open, so the user can
// play again with other settings.
void OnPlay(void *record, DialogWindow *window, int) {
    PlayerDialog &d = Record(record);
    Save(d, window->controls);
    LaunchToolFrom(*d.shell, window->window, PlayerCommand(d), IsQuarv(d) ? "Quarv Player" : "Drovel Player");
}

// Cancel saves too, so closing keeps whatever the controls hold.
void OnCancel(void *record, DialogWindow *window, int id) {
    Save(Record(record), window->controls);
    window->end(window->context, id);
}

void OnTick(void *, DialogWindow *window, int) { UpdateLoopAndRate(window->controls); }

// For Quarv, the depth box is usable only when the full-screen combo is past its first item; for
// Drovel, it is left as it is.
void OnFullScreen(void *record, DialogWindow *window, int) {
    const DialogControls &c = window->controls;
    if (IsQuarv(Record(record))) c.enable(c.context, IDC_PLAY_DEPTH, SelectedIndex(c, IDC_PLAY_FULL_SCREEN) != 0);
}

// The two border options are cleared here before Load fills the controls from the now empty
// switches.
void OnDefaults(void *record, DialogWindow *window, int) {
    PlayerDialog &d = Record(record);
    PlayerSwitches(d).clear();
    SetChecked(window->controls, IDO_PLAY_THICK_BORDER, false);
    SetChecked(window->controls, IDO_PLAY_NO_BORDER, false);
    Load(d, window->controls);
}

// Only a Yes stores anything. The controls are saved first, then the switches are written under
// QuarvQuickPlay or DrovQuickPlay, depending on the kind.
void OnQuick(void *record, DialogWindow *window, int) {
    PlayerDialog &d = Record(record);
    const UiPort &port = d.shell->port;
    if (port.messageBox(port.context, window->window, kQuickPlayQuestion, "Set the quick options...",
                        BOX_YES_NO | BOX_ICON_QUESTION) != ANSWER_YES) {
        return;
    }
    Save(d, window->controls);
    port.writeProfileString(port.context, kSettingsSection, IsQuarv(d) ? "QuarvQuickPlay" : "DrovQuickPlay",
                            PlayerSwitches(d).c_str());
}

void OnMakeExe(void *record, DialogWindow *window, int) {
    PlayerDialog &d = Record(record);
    // Saving first hands the compiler the switches exactly as they are shown.
    Save(d, window->controls);
    OpenCompiler(d.shell, window->window, d.playList, PlayerSwitches(d), IsQuarv(d));
}

void OnHelp(void *record, DialogWindow *, int id) {
    PlayerDialog &d = Record(record);
    // The help button opens the player page for the kind; the other id of this route opens that
    // kind's FAQ.
    if (id == IDB_PLAY_HELP) {
        ShowHelpPage(d.shell, IsQuarv(d) ? kHelpPlayer : kHelpDrovelPlayer);
    } else if (IsQuarv(d)) {
        ShowFaqPage(d.shell);
    } else {
        ShowDrovelFaqPage(d.shell);
    }
}

// Both player dialogs share these routes, and the handlers choose their behaviour by the record's
// kind.
const CommandRoute kRoutes[] = {
    {IDB_START, IDB_START, OnPlay},
    {IDB_CANCEL, IDB_CANCEL, OnCancel},
    {IDX_PLAY_LOOP, IDX_PLAY_LOOP, OnTick},
    {IDX_PLAY_RATE, IDX_PLAY_RATE, OnTick},
    {IDC_PLAY_FULL_SCREEN, IDC_PLAY_FULL_SCREEN, OnFullScreen},
    {IDB_DEFAULTS, IDB_DEFAULTS, OnDefaults},
    {IDB_PLAY_QUICK, IDB_PLAY_QUICK, OnQuick},
    {IDB_PLAY_MAKE_EXE, IDB_PLAY_MAKE_EXE, OnMakeExe},
    {IDB_PLAY_HELP, IDB_PLAY_FAQ, OnHelp},
};

// The play list of the NameList, and its kind; false (after telling the user
// when there is something to tell) when there is nothing to play.
bool MakePlayList(Shell *shell, const std::string &names, PlayerDialog *d) {
    std::string list = names;
    // A bare single name is wrapped in quotes so that it is read like a quoted list: clip.qvx
    // becomes "clip.qvx".
    if (list.empty() || list[0] != '"') list = "\"" + list + "\"";
    VideoKind first = VIDEO_NONE;
    for (;;) {
        std::string name;
        GetAndRemoveFirstQuoted(&name, &list);
        if (name.empty()) break;
        std::string quoted = "\"" + name + "\"";
        VideoKind kind = RecogniseFile(shell, quoted, true);
        // An old Quarv file ends the list here without a message.
        if (kind == VIDEO_OLD_QUARV) return false;
        if (kind == VIDEO_NONE) {
            ShowError(*shell, "Advanced playback options are only available for Quarv and Drovel files.");
            return false;
        }
        // The first name fixes the kind, and any later name of another kind is refused.
        if (first != VIDEO_NONE && kind != first) {
            ShowError(*shell, "To play multiple files at once, highlight all Quarv files or all Drovel files.");
            return false;
        }
        first = kind;
        AddToPlayList(&d->playList, name, shell->embedded.offset);
    }
    // AddToPlayList starts every entry with a blank; trimming removes the leading one.
    Trim(&d->playList);
    if (d->playList.empty()) {
        ShowError(*shell, kNoFileHighlighted);
        return false;
    }
    d->kind = first;
    return true;
}

}  // namespace

// Both tables share OnInit and the routes and differ only in the resource name; the handlers
// decide by d.kind.
const DialogProcedureTable kQuarvPlayerDialog = {"QUARVPLAY", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};
const DialogProcedureTable kDrovelPlayerDialog = {"DRLPLAY", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// Returns a reference into the settings, so writing through it changes quarvPlay or drovPlay
// directly, even from a const record.
std::string &PlayerSwitches(const PlayerDialog &d) {
    return d.kind == VIDEO_QUARV ? d.shell->settings.quarvPlay : d.shell->settings.drovPlay;
}

// A name inside an executable carries its offset: "a.exe" with offset 2048 adds a blank followed
// by "a.exe|2048" in quotes.
void AddToPlayList(std::string *playList, const std::string &name, int offset) {
    *playList += offset != 0 ? Format(" \"%s|%i\"", name.c_str(), offset) : Format(" \"%s\"", name.c_str());
}

// The list is cut before the '|' marks are handled, so the length limit counts the marks too.
std::string PlayListForTitle(const std::string &playList) {
    std::string shown = playList;
    LimitLength(&shown, kTitleListLength);
    return StripMarkedNumbers(shown, '|');
}

std::string PlayerCommand(const PlayerDialog &d) {
    const Shell &shell = *d.shell;
    // A list that starts with its own quote is passed as it is; a bare one
    // is quoted whole.
    char delimiter = !d.playList.empty() && d.playList[0] == '"' ? ' ' : '"';
    // After MakePlayList the list starts with a quote, so blanks are put around it; a list without
    // a leading quote is wrapped in quotes.
    return Format("%s%s %c%s%c %s /#%i ", shell.programFolder.c_str(), IsQuarv(d) ? "QuarvPlay.exe" : "DrovPlw.exe",
                  delimiter, d.playList.c_str(), delimiter, PlayerSwitches(d).c_str(), MainDialogNumber(shell));
}

void OpenPlayerOptions(Shell *shell, const std::string *names) {
    // With no names given, the Selection is fetched and used instead.
    if (!names) FetchSelection(shell);
    PlayerDialog dialog;
    dialog.shell = shell;
    if (!MakePlayList(shell, names ? *names : shell->selection, &dialog)) return;
    // A video inside an executable plays with that executable's own switches
    // while the dialog is open; the user's switches come back afterwards.
    std::string &switches = PlayerSwitches(dialog);
    // Saves made by the handlers go into switches while the dialog runs, so for an embedded video
    // those edits are dropped when previous is put back.
    std::string previous = switches;
    bool embedded = shell->embedded.offset != 0;
    if (embedded) switches = shell->embedded.playerSwitches;
    RunModalDialog(shell->mainDialog, dialog.kind == VIDEO_QUARV ? kQuarvPlayerDialog : kDrovelPlayerDialog, &dialog);
    if (embedded) switches = previous;
    RestoreCurrentFolder(*shell);
}
