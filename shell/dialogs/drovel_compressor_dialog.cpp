// The Drovel compressor's handlers, its opening from the ToolPanel and what
// happens after it closes.
#include "shell/dialogs/drovel_compressor_dialog.h"

#include "shell/dialogs/batch_jobs.h"
#include "shell/dialogs/compressor_dialog.h"
#include "shell/dialogs/dialog_buttons.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/choosers.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/sequence.h"
#include "shell/main/help_pages.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

// Output type index passed to the save dialog and to batch output naming.
constexpr int kDrovelType = 1;
// The main dialog's filter of graphics files, as the converter's palette uses.
constexpr unsigned kPaletteFilter = 2;

// Valid only for the record OpenDrovelCompressor passes with kDrovelCompressorDialog.
DrovelCompressorDialog &Record(void *record) { return *static_cast<DrovelCompressorDialog *>(record); }

// Unlike the converter, the output box is not written here; the title, batch relabelling and the
// controls from the saved switches are.
void OnInit(void *record, DialogWindow *window) {
    DrovelCompressorDialog &d = Record(record);
    window->setTitle(window->context, Format("Drovel Compressor - %s ...", d.input.c_str()).c_str());
    if (d.batch) ShowBatchMode(window->controls);
    LoadDrovelCompressorControls(&d, window->controls);
}

void OnBrowse(void *record, DialogWindow *window, int) {
    DrovelCompressorDialog &d = Record(record);
    BrowseForOutput(*d.shell, window, IDE_DCMP_OUTPUT, d.batch, kDrovelType, "Choose the output Drovel filename...");
}

void OnPaletteBrowse(void *record, DialogWindow *window, int) {
    DrovelCompressorDialog &d = Record(record);
    std::string name;
    // Only the palette box text changes; the palette source option is left as it is.
    if (ChooseInputFiles(*d.shell, kPaletteFilter, &name, "Choose the input palette filename...", window->window)) {
        window->controls.setText(window->controls.context, IDE_DCMP_PALETTE, name.c_str());
    }
}

// Every option group whose ids route to OnOption; a click is matched to its group by id range.
const OptionGroup *const kGroups[] = {&kDrovelRateOptions,         &kDrovelPeakOptions,     &kDrovelScalingOptions,
                                      &kDrovelSoundOptions,        &kDrovelLineOptions,     &kDrovelPaletteOptions,
                                      &kDrovelSystemColourOptions, &kDrovelHalftoneOptions, &kDrovel8BitOptions};

void OnOption(void *, DialogWindow *window, int id) {
    for (const OptionGroup *group : kGroups) {
        if (id >= group->first && id <= group->last) ClickOption(window->controls, *group, id);
    }
    // Enabling is recomputed after every routed click, including the audio tick box's.
    UpdateDrovelCompressorEnabling(window->controls);
}

void OnScalingType(void *record, DialogWindow *window, int id) {
    DrovelCompressorDialog &d = Record(record);
    d.scalingType = ChooseScalingType(window, id, d.scalingType);
}

// Batch mode keeps the output folder in inOut; otherwise inOut becomes the input and output, each
// quoted when it holds blanks, the output given ".drl" without an extension: "my clip.avi" and
// "out" give the quoted input then out.drl. The hint is stored before the output check, so even a
// refused close keeps it.
void OnClose(void *record, DialogWindow *window, int id) {
    DrovelCompressorDialog &d = Record(record);
    const DialogControls &c = window->controls;
    if (id == IDB_START && d.batch) return;
    d.shell->settings.drovComp = SaveDrovelCompressorSwitches(d, c);
    std::string output = BoxText(c, IDE_DCMP_OUTPUT);
    if (d.batch) {
        d.inOut = output;
    } else {
        if (!output.empty() && !HasExtension(output.c_str())) output += ".drl";
        d.inOut.clear();
        QuoteIfBlank(&d.inOut, d.input);
        d.inOut += ' ';
        QuoteIfBlank(&d.inOut, output);
    }
    std::string hint = c.getText(c.context, IDE_DCMP_HINTS);
    Trim(&hint);
    // The hint is kept outside the record so OpenDrovelCompressor can write it to a hint file
    // after the dialog ends.
    DrovelCompressorHint() = hint;
    if (id != IDB_CANCEL && output.empty()) {
        ShowDialogError(*d.shell, *window, "No output name chosen.");
        return;
    }
    window->end(window->context, id);
}

void OnDefaults(void *record, DialogWindow *window, int) {
    DrovelCompressorDialog &d = Record(record);
    // Defaults restore the fixed default string, not an empty one, and the hint is cleared too.
    d.shell->settings.drovComp = kDrovelCompressorDefaults;
    DrovelCompressorHint().clear();
    LoadDrovelCompressorControls(&d, window->controls);
}

void OnHelp(void *record, DialogWindow *, int id) {
    Shell *shell = Record(record).shell;
    if (id == IDB_HELP_PAGE) {
        ShowHelpPage(shell, kHelpDrovelCompressor);
    } else {
        ShowDrovelFaqPage(shell);
    }
}

// First matching range wins, so ranges must not overlap; the audio tick box shares OnOption.
const CommandRoute kRoutes[] = {
    {IDB_START, IDB_CANCEL, OnClose},
    {IDB_SEND_BATCH, IDB_SEND_BATCH, OnClose},
    {IDB_DCMP_BROWSE, IDB_DCMP_BROWSE, OnBrowse},
    {IDB_DCMP_PALETTE_BROWSE, IDB_DCMP_PALETTE_BROWSE, OnPaletteBrowse},
    {IDO_DCMP_RATE_BYTES, IDO_DCMP_LOSSLESS, OnOption},
    {IDO_DCMP_INTERLACED, IDO_DCMP_DOUBLED, OnOption},
    {IDO_DCMP_PEAK_MULTIPLE, IDO_DCMP_PEAK_BYTES, OnOption},
    {IDO_DCMP_SYSTEM_ON_NEW, IDO_DCMP_SYSTEM_NEVER, OnOption},
    {IDO_DCMP_HALFTONE_HIGH, IDO_DCMP_HALFTONE_NEVER, OnOption},
    {IDO_DCMP_8BIT_EXISTING, IDO_DCMP_8BIT_ON_CHANGES, OnOption},
    {IDO_DCMP_8_MONO, IDO_DCMP_16_STEREO, OnOption},
    {IDO_DCMP_PALETTE_INPUT, IDO_DCMP_PALETTE_FILE, OnOption},
    {IDX_DCMP_AUDIO, IDX_DCMP_AUDIO, OnOption},
    {IDO_DCMP_EVEN_LINES, IDO_DCMP_ODD_LINES, OnOption},
    {IDB_SCALING_TYPE, IDB_SCALING_TYPE, OnScalingType},
    {IDB_DEFAULTS, IDB_DEFAULTS, OnDefaults},
    {IDB_HELP_PAGE, IDB_FAQ_PAGE, OnHelp},
};

}  // namespace

const DialogProcedureTable kDrovelCompressorDialog = {"DRLCOMP", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// A function-local static: one hint per process, shared by every opening until changed.
std::string &DrovelCompressorHint() {
    static std::string hint;
    return hint;
}

// inOut already holds the quoted input and output pair, so it goes in as is; hintSwitch is what
// WriteHintFile returned.
std::string DrovelCompressorCommand(const DrovelCompressorDialog &d, const std::string &hintSwitch) {
    const Shell &shell = *d.shell;
    return Format("%sDrov.EXE %s %s %s /#%i", shell.programFolder.c_str(), d.inOut.c_str(),
                  shell.settings.drovComp.c_str(), hintSwitch.c_str(), MainDialogNumber(shell));
}

// Precondition: at least one hint switch in single mode, and one per selected name in batch mode,
// where hintSwitches[i] pairs with names[i] and inOut is the output folder.
std::vector<std::string> DrovelCompressorJobs(const DrovelCompressorDialog &d,
                                              const std::vector<std::string> &hintSwitches) {
    const Shell &shell = *d.shell;
    const char *switches = shell.settings.drovComp.c_str();
    if (!d.batch) return {Format("Drov %s %s %s", d.inOut.c_str(), switches, hintSwitches[0].c_str())};
    std::vector<std::string> jobs;
    std::vector<std::string> names = SelectionNames(shell.selection);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string input, output;
        QuoteIfBlank(&input, names[i]);
        QuoteIfBlank(&output, BatchOutputName(shell, d.inOut, names[i], kDrovelType));
        jobs.push_back(Format("Drov %s %s %s %s", input.c_str(), output.c_str(), switches, hintSwitches[i].c_str()));
    }
    return jobs;
}

// A single input may be widened to a sequence before the dialog; after Start the current folder is
// restored again after the hint file is written, before the launch.
void OpenDrovelCompressor(Shell *shell) {
    DrovelCompressorDialog d;
    d.shell = shell;
    if (!CheckSingleSelection(*shell, shell->selection, &d.input, &d.batch)) return;
    if (!d.batch) AskSequence(*shell, &d.input);
    int result = RunModalDialog(shell->mainDialog, kDrovelCompressorDialog, &d);
    RestoreCurrentFolder(*shell);
    if (result == IDB_START) {
        std::string hint = WriteHintFile(*shell, DrovelCompressorHint());
        RestoreCurrentFolder(*shell);
        LaunchTool(*shell, DrovelCompressorCommand(d, hint), "Drovel Compressor");
    }
    if (result == IDB_SEND_BATCH) {
        // Each job gets a hint file of its own: the compressor deletes it.
        size_t jobs = d.batch ? SelectionNames(shell->selection).size() : 1;
        std::vector<std::string> hints;
        for (size_t i = 0; i < jobs; ++i) hints.push_back(WriteHintFile(*shell, DrovelCompressorHint()));
        SendDialogJobs(*shell, DrovelCompressorJobs(d, hints));
    }
}
