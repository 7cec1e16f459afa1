// The video-to-executable compiler's opening, handlers and command lines.
#include "shell/dialogs/compiler_dialog.h"

#include "shell/dialogs/batch_jobs.h"
#include "shell/dialogs/dialog_buttons.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_ids.h"
#include "shell/dialogs/player_form_parts.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/choosers.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"
#include "shell/main/help_pages.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

// OpenCompiler asks this when the play list holds more than one name: Yes makes one job per file,
// No one executable from all of them, and Cancel opens nothing.
const char kCompilerBatchQuestion[] =
    "You have selected multiple files, do you want to convert in them into separate EXE files (if no, then we will "
    "convert them into one big EXE file)?";

namespace {

// Output types passed to DefaultOutputName and BrowseForOutput; OutputType picks the screen saver
// type while its box is checked.
constexpr int kExeType = 13;
constexpr int kScreenSaverType = 14;
// Caps applied by BoxTextUpTo to the input list and the switch text before they are trimmed.
constexpr size_t kMaxInputList = 4095;
constexpr size_t kMaxSwitches = 254;
// The main dialog's filters "Quarv files" and "Drovel files".
constexpr unsigned kQuarvFilter = 4, kDrovelFilter = 5;

// Indexed by CompilerTarget, so the order must stay Win32, Win16, DOS, matching TARGET_WIN32 = 0
// to TARGET_DOS = 2.
const int kTargets[] = {IDO_EXE_WIN32, IDO_EXE_WIN16, IDO_EXE_DOS};

// What the compiler remembers between openings while the program runs.
struct CompilerMemory {
    bool overwrite = false;
    int target = TARGET_WIN32;
};
// A function-local static, so the choices outlive each opening of the dialog until
// ForgetCompilerChoices resets them.
CompilerMemory &Memory() {
    static CompilerMemory memory;
    return memory;
}

CompilerDialog &Record(void *record) { return *static_cast<CompilerDialog *>(record); }

// Switches are stored wrapped in double quotes; this strips one enclosing pair for display, e.g.
// "/x 2" with its quotes becomes /x 2, while a lone quote character is returned unchanged.
std::string Unquoted(const std::string &switches) {
    if (switches.size() >= 2 && switches.front() == '"' && switches.back() == '"') {
        return switches.substr(1, switches.size() - 2);
    }
    return switches;
}

// Trimming after the cut also removes blanks that the cut leaves at the end.
std::string BoxTextUpTo(const DialogControls &c, int id, size_t length) {
    std::string text = c.getText(c.context, id);
    LimitLength(&text, length);
    Trim(&text);
    return text;
}

void OnInit(void *record, DialogWindow *window) { LoadCompilerControls(Record(record), window->controls); }

void OnInputBrowse(void *record, DialogWindow *window, int) {
    CompilerDialog &d = Record(record);
    std::string names;
    unsigned choice = kMultipleChoice | (d.quarv ? kQuarvFilter : kDrovelFilter);
    if (ChooseInputFiles(*d.shell, choice, &names, "Choose the input video files...", window->window)) {
        window->controls.setText(window->controls.context, IDE_EXE_INPUT, names.c_str());
    }
}

int OutputType(const DialogControls &c) { return Checked(c, IDX_EXE_SCREEN_SAVER) ? kScreenSaverType : kExeType; }

void OnOutputBrowse(void *record, DialogWindow *window, int) {
    CompilerDialog &d = Record(record);
    BrowseForOutput(*d.shell, window, IDE_EXE_OUTPUT, d.batch, OutputType(window->controls),
                    "Choose the output EXE filename...");
}

void OnScreenSaver(void *record, DialogWindow *window, int) {
    const DialogControls &c = window->controls;
    // In batch mode the output box holds a folder, so its text is left alone.
    if (Record(record).batch) return;
    // Drops whatever extension the box has and lets DefaultOutputName add the one for the type now
    // checked.
    std::string name = ReplaceExtension(BoxText(c, IDE_EXE_OUTPUT), "");
    c.setText(c.context, IDE_EXE_OUTPUT, DefaultOutputName(name, OutputType(c)).c_str());
}

void OnList(void *record, DialogWindow *window, int) {
    CompilerDialog &d = Record(record);
    // Read first so that the stub matches the target currently selected, not the one the dialog
    // opened with.
    ReadCompilerControls(&d, window->controls);
    if (!StartCommand(*d.shell, StubListCommand(d, window->window))) {
        ShowDialogError(*d.shell, *window, "Error loading the player.");
    }
}

void OnClose(void *record, DialogWindow *window, int id) {
    CompilerDialog &d = Record(record);
    // Start is disabled in batch mode by LoadCompilerControls, so a Start command then does
    // nothing and only Send to batch can close the dialog.
    if (id == IDB_START && d.batch) return;
    ReadCompilerControls(&d, window->controls);
    // Stored before the check below, so overwrite and target are remembered even when the dialog
    // is cancelled or the check fails.
    Memory() = {d.overwrite, d.target};
    // Cancel always closes; Start and Send to batch need both an input and an output.
    if (id != IDB_CANCEL && (d.output.empty() || d.input.empty())) {
        ShowDialogError(*d.shell, *window, "No input video filename and/or output EXE filename chosen.");
        return;
    }
    window->end(window->context, id);
}

void OnHelp(void *record, DialogWindow *, int id) { OpenHelpButton(Record(record).shell, id, kHelpExeCompiler); }

// Each route covers the command ids from its first to its last, so IDB_START to IDB_CANCEL and the
// help range share one handler.
const CommandRoute kRoutes[] = {
    {IDB_START, IDB_CANCEL, OnClose},
    {IDB_SEND_BATCH, IDB_SEND_BATCH, OnClose},
    {IDB_EXE_INPUT_BROWSE, IDB_EXE_INPUT_BROWSE, OnInputBrowse},
    {IDB_EXE_OUTPUT_BROWSE, IDB_EXE_OUTPUT_BROWSE, OnOutputBrowse},
    {IDX_EXE_SCREEN_SAVER, IDX_EXE_SCREEN_SAVER, OnScreenSaver},
    {IDB_EXE_LIST, IDB_EXE_LIST, OnList},
    {IDB_HELP_PAGE, IDB_FAQ_PAGE, OnHelp},
};

std::string StubFile(const CompilerDialog &d) {
    return d.shell->programFolder + PlayerStub(d.target, d.quarv) + ".exe";
}

// One batch line: Ozm2Exe, the quoted stub path, the quoted output, the quoted switches, "/o "
// when overwriting, then the input; unlike CompilerCommand it carries no /# window number.
std::string CompilerJob(const CompilerDialog &d, const std::string &input, const std::string &output) {
    std::string stub, out;
    QuoteIfBlank(&stub, StubFile(d));
    QuoteIfBlank(&out, output);
    return Format("Ozm2Exe %s %s %s %s%s", stub.c_str(), out.c_str(), d.switches.c_str(), d.overwrite ? "/o " : "",
                  input.c_str());
}

}  // namespace

const DialogProcedureTable kCompilerDialog = {"OZM2EXE", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

void ForgetCompilerChoices() { Memory() = CompilerMemory(); }

// Quarv has a single stub whatever the target; for Drovel an out-of-range target falls back to the
// Win32 stub, e.g. target 7 gives DrovPlw.
const char *PlayerStub(int target, bool quarv) {
    static const char *const kDrovelStubs[] = {"DrovPlw", "DrovPw6", "DrovPly"};
    if (quarv) return "QuarvPlay";
    return kDrovelStubs[target >= TARGET_WIN32 && target <= TARGET_DOS ? target : TARGET_WIN32];
}

void LoadCompilerControls(const CompilerDialog &d, const DialogControls &c) {
    c.setText(c.context, IDE_EXE_INPUT, d.input.c_str());
    c.setText(c.context, IDE_EXE_OUTPUT, d.output.c_str());
    c.setText(c.context, IDE_EXE_SWITCHES, Unquoted(d.switches).c_str());
    SetChecked(c, IDX_EXE_OVERWRITE, d.overwrite);
    // Quarv is always shown as Win32 with the other targets disabled, since its stub ignores the
    // target.
    SelectAmong(c, kTargets, kTargets[d.quarv ? TARGET_WIN32 : d.target]);
    SetEnabled(c, IDO_EXE_WIN16, IDO_EXE_DOS, !d.quarv);
    c.enable(c.context, IDX_EXE_SCREEN_SAVER, !d.quarv);
    // Hides the icon of the kind not being compiled.
    c.show(c.context, d.quarv ? IDI_EXE_DROVEL : IDI_EXE_QUARV, false);
    // In batch mode the output box holds a folder, and Start is disabled so that only Send to
    // batch can start work.
    if (d.batch) {
        c.setText(c.context, IDG_EXE_OUTPUT, " &Output directory info: ");
        c.enable(c.context, IDB_START, false);
    }
}

void ReadCompilerControls(CompilerDialog *d, const DialogControls &c) {
    d->output = BoxText(c, IDE_EXE_OUTPUT);
    // A single output without an extension gets .exe, e.g. movie becomes movie.exe while movie.bin
    // stays; a batch folder is never changed.
    if (!d->batch && !d->output.empty() && !HasExtension(d->output.c_str())) d->output += ".exe";
    d->input = BoxTextUpTo(c, IDE_EXE_INPUT, kMaxInputList);
    // Re-wrapped in quotes so that the switches travel as one argument.
    d->switches = "\"" + BoxTextUpTo(c, IDE_EXE_SWITCHES, kMaxSwitches) + "\"";
    d->overwrite = Checked(c, IDX_EXE_OVERWRITE);
    // With neither Win16 nor DOS checked the target is Win32.
    d->target = Checked(c, IDO_EXE_WIN16) ? TARGET_WIN16 : Checked(c, IDO_EXE_DOS) ? TARGET_DOS : TARGET_WIN32;
}

// Gives program folder OZM2EXE.EXE, the quoted stub, the quoted output, the quoted switches, /o or
// nothing, /# with the player window number, then the input list appended after a trailing space.
std::string CompilerCommand(const CompilerDialog &d) {
    const char *folder = d.shell->programFolder.c_str();
    return Format("%sOZM2EXE.EXE \"%s%s.exe\" \"%s\" %s %s /#%i ", folder, folder, PlayerStub(d.target, d.quarv),
                  d.output.c_str(), d.switches.c_str(), d.overwrite ? "/o" : "", static_cast<int>(d.player)) +
           d.input;
}

// Not batch: one job for the whole input list. Batch: one job per name of the play list, each
// written into the output folder with the executable type, whether or not the screen saver box is
// checked.
std::vector<std::string> CompilerJobs(const CompilerDialog &d) {
    if (!d.batch) return {CompilerJob(d, d.input, d.output)};
    std::vector<std::string> jobs;
    for (const std::string &name : SelectionNames(d.playList)) {
        std::string input;
        QuoteIfBlank(&input, name);
        jobs.push_back(CompilerJob(d, input, BatchOutputName(*d.shell, d.output, name, kExeType)));
    }
    return jobs;
}

// Runs the stub with /? and the compiler window's number after /#.
std::string StubListCommand(const CompilerDialog &d, WindowId compiler) {
    return Format("%s%s /? /#%i", d.shell->programFolder.c_str(), PlayerStub(d.target, d.quarv),
                  static_cast<int>(compiler));
}

// Fills the record from the player and the remembered choices, runs the modal dialog, then
// launches or sends jobs according to the button that closed it.
void OpenCompiler(Shell *shell, WindowId player, const std::string &playList, const std::string &switches, bool quarv) {
    CompilerDialog d;
    d.shell = shell;
    d.player = player;
    d.playList = playList;
    d.quarv = quarv;
    d.overwrite = Memory().overwrite;
    d.target = Memory().target;
    // The batch question is asked only when more than one name is listed; a single name always
    // compiles to one file.
    if (CountNames(playList.c_str()) > 1) {
        int answer = shell->port.messageBox(shell->port.context, player, kCompilerBatchQuestion, "Batch process?",
                                            BOX_YES_NO_CANCEL | BOX_ICON_QUESTION);
        if (answer == ANSWER_CANCEL) return;
        d.batch = answer == ANSWER_YES;
    }
    // Removes the numbers marked with '|' so that only the names remain.
    d.input = StripMarkedNumbers(playList, '|');
    Trim(&d.input);
    if (d.input.empty()) {
        // No dialog exists yet, so the error is shown on a window record built only from the
        // player window.
        ShowDialogError(*shell, DialogWindow{nullptr, player, {}, nullptr, nullptr, nullptr}, kNoFileHighlighted);
        return;
    }
    std::string trimmed = switches;
    Trim(&trimmed);
    d.switches = "\"" + trimmed + "\"";
    if (d.batch) {
        // The batch output defaults to the current folder, a single output to the default
        // executable name of the first input name.
        d.output = shell->settings.currentFolder;
    } else {
        std::string first;
        TakeNextName(d.input.c_str(), &first);
        d.output = DefaultOutputName(first, kExeType);
    }
    int result = RunModalDialog(player, kCompilerDialog, &d);
    RestoreCurrentFolder(*shell);
    // Start runs one command directly, Send to batch queues the per-file jobs, and any other
    // result does nothing.
    if (result == IDB_START) LaunchTool(*shell, CompilerCommand(d), "Ozm Video Compiler");
    if (result == IDB_SEND_BATCH) SendDialogJobs(*shell, CompilerJobs(d));
}
