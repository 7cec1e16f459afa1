// The compressor dialog's handlers, its opening from the ToolPanel and what
// happens after it closes.
#include "shell/dialogs/compressor_dialog.h"

#include "shell/dialogs/batch_jobs.h"
#include "shell/dialogs/compressor_ids.h"
#include "shell/dialogs/dialog_buttons.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/option_groups.h"
#include "shell/dialogs/options_memory.h"
#include "shell/dialogs/picture_filters.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/sequence.h"
#include "shell/util/disk_files.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

// The list index is what SaveCompressorSwitches writes as the /i mode, so the order must stay as
// is; index 0 is no scaling.
const char *const kScalingModes[] = {
    "No scaling",       "2x height doubled",         "2x height interlaced",
    "2x width doubled", "2x width & height doubled", "2x width & height interlaced",
};

CompressorDialog &Record(void *record) { return *static_cast<CompressorDialog *>(record); }

// The scaling list is filled before LoadCompressorControls so that it can select the stored mode.
void OnInit(void *record, DialogWindow *window) {
    CompressorDialog &d = Record(record);
    const DialogControls &c = window->controls;
    for (const char *mode : kScalingModes) c.addItem(c.context, IDC_CMP_SCALING, mode);
    window->setTitle(window->context, Format("Quarv Compressor - %s ...", d.input.c_str()).c_str());
    if (d.batch) ShowBatchMode(c);
    LoadCompressorControls(&d, c);
}

void OnBrowse(void *record, DialogWindow *window, int) {
    CompressorDialog &d = Record(record);
    // Type 0 is the same output type LoadCompressorControls uses for the default output name.
    BrowseForOutput(*d.shell, window, IDE_CMP_OUTPUT, d.batch, 0, "Choose the output Quarv filename...");
}

void OnRateOption(void *, DialogWindow *window, int id) {
    // Ids up to IDO_CMP_RATE_PERCENT belong to the rate pair and the rest to the peak pair;
    // enabling is then refreshed so that only the chosen option's box is editable.
    ClickOption(window->controls, id <= IDO_CMP_RATE_PERCENT ? kCompressorRateOptions : kCompressorPeakOptions, id);
    UpdateCompressorEnabling(window->controls);
}

void OnAudio(void *, DialogWindow *window, int) { UpdateCompressorEnabling(window->controls); }

void OnSoundFormat(void *, DialogWindow *window, int id) { ClickOption(window->controls, kCompressorSoundOptions, id); }

void OnLines(void *, DialogWindow *window, int id) { ClickOption(window->controls, kLineOptions, id); }

void OnScalingType(void *record, DialogWindow *window, int id) {
    CompressorDialog &d = Record(record);
    // Kept in the record until the dialog closes, where it becomes part of the /z switch.
    d.scalingType = ChooseScalingType(window, id, d.scalingType);
}

void OnClose(void *record, DialogWindow *window, int id) {
    CompressorDialog &d = Record(record);
    const DialogControls &c = window->controls;
    // Enter presses the default button even while it is disabled.
    if (id == IDB_START && d.batch) return;
    // Saved before the cancel and empty-output checks, so the settings take the controls' values
    // whichever button closes the dialog.
    d.shell->settings.quarvComp = SaveCompressorSwitches(d, c);
    std::string output = BoxText(c, IDE_CMP_OUTPUT);
    if (d.batch) {
        // In batch mode inOut is only the output folder; CompressorJobs adds each file name later.
        d.inOut = output;
    } else {
        // A single output without an extension gets .qvx, e.g. clip becomes clip.qvx, and inOut
        // becomes the input and output, each quoted when it contains blanks.
        if (!output.empty() && !HasExtension(output.c_str())) output += ".qvx";
        d.inOut.clear();
        QuoteIfBlank(&d.inOut, d.input);
        d.inOut += ' ';
        QuoteIfBlank(&d.inOut, output);
    }
    std::string hint = c.getText(c.context, IDE_CMP_HINTS);
    Trim(&hint);
    ProgramOptionsMemory().compressorHint = hint;
    // Cancel closes even with an empty output; Start and Send to batch need one.
    if (id != IDB_CANCEL && output.empty()) {
        ShowDialogError(*d.shell, *window, "No output name chosen.");
        return;
    }
    window->end(window->context, id);
}

void OnDefaults(void *record, DialogWindow *window, int) {
    CompressorDialog &d = Record(record);
    // With the switches and hint cleared, the load rules fall back to their defaults, e.g. a data
    // rate of 400000.
    d.shell->settings.quarvComp.clear();
    ProgramOptionsMemory().compressorHint.clear();
    LoadCompressorControls(&d, window->controls);
}

void OnHelp(void *record, DialogWindow *, int id) { OpenHelpButton(Record(record).shell, id, "cwb"); }

const CommandRoute kRoutes[] = {
    {IDB_START, IDB_CANCEL, OnClose},
    {IDB_SEND_BATCH, IDB_SEND_BATCH, OnClose},
    {IDB_CMP_BROWSE, IDB_CMP_BROWSE, OnBrowse},
    {IDO_CMP_RATE_BYTES, IDO_CMP_RATE_PERCENT, OnRateOption},
    {IDO_CMP_PEAK_MULTIPLE, IDO_CMP_PEAK_BYTES, OnRateOption},
    {IDX_CMP_AUDIO, IDX_CMP_AUDIO, OnAudio},
    {IDO_CMP_8_MONO, IDO_CMP_16_STEREO, OnSoundFormat},
    {IDO_EVEN_LINES, IDO_ODD_LINES, OnLines},
    {IDB_SCALING_TYPE, IDB_SCALING_TYPE, OnScalingType},
    {IDB_DEFAULTS, IDB_DEFAULTS, OnDefaults},
    {IDB_HELP_PAGE, IDB_FAQ_PAGE, OnHelp},
};

// The hint file is written only now, just before launching, and its switch is handed to the
// command.
void StartCompressor(const CompressorDialog &d) {
    std::string hint = WriteHintFile(*d.shell, ProgramOptionsMemory().compressorHint);
    RestoreCurrentFolder(*d.shell);
    LaunchTool(*d.shell, CompressorCommand(d, hint), "Quarv Compressor");
}

void SendCompressorJobs(const CompressorDialog &d) {
    // The compressor deletes a hint file once it has read it, so every job
    // gets a file of its own.
    size_t jobs = d.batch ? SelectionNames(d.shell->selection).size() : 1;
    // Holds exactly one hint switch per job, which is the count CompressorJobs indexes.
    std::vector<std::string> hints;
    for (size_t i = 0; i < jobs; ++i) hints.push_back(WriteHintFile(*d.shell, ProgramOptionsMemory().compressorHint));
    SendDialogJobs(*d.shell, CompressorJobs(d, hints));
}

}  // namespace

const DialogProcedureTable kCompressorDialog = {"QUARVCOMP", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// Gives program folder Quarv.EXE, then inOut, the saved switches, the hint switch and /# with the
// main dialog's number.
std::string CompressorCommand(const CompressorDialog &d, const std::string &hintSwitch) {
    const Shell &shell = *d.shell;
    return Format("%sQuarv.EXE %s %s %s /#%i", shell.programFolder.c_str(), d.inOut.c_str(),
                  shell.settings.quarvComp.c_str(), hintSwitch.c_str(), MainDialogNumber(shell));
}

// A single job uses hintSwitches[0]; in batch mode job i uses hintSwitches[i], so the vector needs
// at least one entry per selected name, and each output is built in the folder held by inOut.
std::vector<std::string> CompressorJobs(const CompressorDialog &d, const std::vector<std::string> &hintSwitches) {
    const Shell &shell = *d.shell;
    const char *switches = shell.settings.quarvComp.c_str();
    if (!d.batch) return {Format("Quarv %s %s %s", d.inOut.c_str(), switches, hintSwitches[0].c_str())};
    std::vector<std::string> jobs;
    std::vector<std::string> names = SelectionNames(shell.selection);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string input, output;
        QuoteIfBlank(&input, names[i]);
        QuoteIfBlank(&output, BatchOutputName(shell, d.inOut, names[i], 0));
        jobs.push_back(Format("Quarv %s %s %s %s", input.c_str(), output.c_str(), switches, hintSwitches[i].c_str()));
    }
    return jobs;
}

// Without hint text no file is made and the switch is empty.
std::string WriteHintFile(const Shell &shell, const std::string &hint) {
    if (hint.empty()) return "";
    char path[260] = {};
    // A file that cannot be made still gives the switch: the compressor then
    // reports the missing hints itself.
    if (shell.port.makeTempFile(shell.port.context, path)) {
        if (OzmFile *file = OzmFileCreate(1024, path)) {
            OzmFilePut(file, hint.data(), hint.size());
            OzmFileClose(file);
        }
    }
    // The asterisk before the path is part of the switch text, inside the quotes.
    return Format("/@\"*%s\"", path);
}

// CheckSingleSelection fills the input name and batch flag and can refuse; a single file may then
// be turned into a sequence by AskSequence before the dialog runs.
void OpenCompressor(Shell *shell) {
    CompressorDialog dialog;
    dialog.shell = shell;
    if (!CheckSingleSelection(*shell, shell->selection, &dialog.input, &dialog.batch)) return;
    if (!dialog.batch) AskSequence(*shell, &dialog.input);
    int result = RunModalDialog(shell->mainDialog, kCompressorDialog, &dialog);
    RestoreCurrentFolder(*shell);
    // Start launches the compressor directly; Send to batch writes the hint files and sends the
    // jobs.
    if (result == IDB_START) StartCompressor(dialog);
    if (result == IDB_SEND_BATCH) SendCompressorJobs(dialog);
}
