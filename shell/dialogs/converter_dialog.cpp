// The converter dialog's handlers, its opening from the ToolPanel and what
// happens after it closes.
#include "shell/dialogs/converter_dialog.h"

#include "shell/dialogs/batch_jobs.h"
#include "shell/dialogs/dialog_buttons.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_memory.h"
#include "shell/dialogs/picture_filters.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/choosers.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"
#include "shell/launch/sequence.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

// Output type index for AVI in the numbering of ConverterDialog::outputType; it is the starting
// type, and a single input's first proposed output name is derived with it.
constexpr int kAviType = 3;
// The filter "All graphics files" of the main dialog's list.
constexpr unsigned kGraphicsFilter = 2;

// Menu items in choice order, so item i is choice i, and choices 1 to 10 become output types i + 2
// (e.g. "PNG files", choice 10, is type 12); more initialisers than kOutputChoiceCount would not
// compile.
const char *const kOutputChoices[kOutputChoiceCount] = {
    "Default",    "AVI file",  "WAV file",   "FLC file",  "BMP files", "GIF files",
    "JPEG files", "TGA files", "TIFF files", "PCX files", "PNG files",
};

// The dispatcher passes along the record given to RunModalDialog; for kConverterDialog that record
// is the ConverterDialog from OpenConverter, so this cast holds only for this table's handlers.
ConverterDialog &Record(void *record) { return *static_cast<ConverterDialog *>(record); }

// The output box is filled before LoadConverterControls because its closing RefreshConverter reads
// that box to rebuild the proposed name for the loaded switches; batch mode relabels the box and
// disables Convert first.
void OnInit(void *record, DialogWindow *window) {
    ConverterDialog &d = Record(record);
    const DialogControls &c = window->controls;
    window->setTitle(window->context, Format("Quarv Converter - %s ...", d.input.c_str()).c_str());
    if (d.batch) ShowBatchMode(c);
    c.setText(c.context, IDE_CNV_OUTPUT, d.output.c_str());
    LoadConverterControls(&d, c);
}

// Passes the outputType last computed by RefreshConverter, so the save dialog matches the type
// shown now; in batch mode the folder browser ignores the type.
void OnBrowse(void *record, DialogWindow *window, int) {
    ConverterDialog &d = Record(record);
    BrowseForOutput(*d.shell, window, IDE_CNV_OUTPUT, d.batch, d.outputType, "Choose the output filename...");
}

// The menu marks the remembered choice and returns the item index plus 1, so subtracting 1 gives
// back the choice: picking "WAV file" (item 2) returns 3 and chooses CHOICE_WAV; a dismissed menu
// returns 0 and changes nothing.
void OnOutputType(void *record, DialogWindow *window, int id) {
    int current = ProgramOptionsMemory().converterOutputChoice;
    int chosen = window->popupMenu(window->context, id, kOutputChoices, kOutputChoiceCount, current);
    if (chosen > 0) ChooseConverterOutput(&Record(record), window->controls, chosen - 1);
}

// The video, 256-colour and audio tick boxes all go through ConverterTickClicked, which may reset
// a contradicted output choice before refreshing.
void OnTick(void *record, DialogWindow *window, int id) { ConverterTickClicked(&Record(record), window->controls, id); }

// The refresh is needed because the palette file box and its Browse button are enabled only while
// the file source is selected and 256 colours are on.
void OnPaletteSource(void *record, DialogWindow *window, int id) {
    ClickOption(window->controls, kPaletteSourceOptions, id);
    RefreshConverter(&Record(record), window->controls);
}

// Only the box text changes; the palette source option is left as it is, and a cancelled chooser
// leaves the box untouched.
void OnPaletteBrowse(void *record, DialogWindow *window, int) {
    ConverterDialog &d = Record(record);
    std::string name;
    if (ChooseInputFiles(*d.shell, kGraphicsFilter, &name, "Choose the input palette filename...", window->window)) {
        window->controls.setText(window->controls.context, IDE_CNV_PALETTE_FILE, name.c_str());
    }
}

// These groups don't feed RefreshConverter's enabling, so unlike the palette source no refresh
// follows the click.
void OnOption(void *, DialogWindow *window, int id) {
    for (const OptionGroup &group : {kSystemColorOptions, kHalftoneOptions, kEightBitInputOptions, kOutputSoundOptions,
                                     kInputSoundOptions, kLineOptions}) {
        if (id >= group.first && id <= group.last) ClickOption(window->controls, group, id);
    }
}

// The scaling type lives only in the record until saving, where SaveColors adds it to /z in
// hundreds.
void OnScalingType(void *record, DialogWindow *window, int id) {
    ConverterDialog &d = Record(record);
    d.scalingType = ChooseScalingType(window, id, d.scalingType);
}

// The switches are saved on every close that passes the batch check, Cancel included, and before
// the output check, so a close refused for an empty name still keeps them. Outside batch mode a
// name without extension always gets ".avi": "clip" becomes "clip.avi".
void OnClose(void *record, DialogWindow *window, int id) {
    ConverterDialog &d = Record(record);
    const DialogControls &c = window->controls;
    if (id == IDB_START && d.batch) return;  // Enter while "C&onvert" is disabled
    d.shell->settings.quarvConv = SaveConverterSwitches(d, c);
    d.output = BoxText(c, IDE_CNV_OUTPUT);
    if (!d.batch && !d.output.empty() && !HasExtension(d.output.c_str())) d.output += ".avi";
    if (id != IDB_CANCEL && d.output.empty()) {
        ShowDialogError(*d.shell, *window, "No output filename chosen.");
        return;
    }
    // end makes RunModalDialog return this id; OpenConverter acts only on IDB_START and
    // IDB_SEND_BATCH.
    window->end(window->context, id);
}

// With the SwitchString cleared every switch read falls back to its default; the remembered output
// choice is not reset, and outside batch mode the refresh re-proposes the output name.
void OnDefaults(void *record, DialogWindow *window, int) {
    ConverterDialog &d = Record(record);
    d.shell->settings.quarvConv.clear();
    LoadConverterControls(&d, window->controls);
}

// Both help buttons land here; the id tells the "con" help page from the FAQ page.
void OnHelp(void *record, DialogWindow *, int id) { OpenHelpButton(Record(record).shell, id, "con"); }

// DispatchDialogCommand takes the first range holding the id, so ranges must not overlap; the
// first range sends every id from IDB_START to IDB_CANCEL to OnClose.
const CommandRoute kRoutes[] = {
    {IDB_START, IDB_CANCEL, OnClose},
    {IDB_SEND_BATCH, IDB_SEND_BATCH, OnClose},
    {IDB_CNV_BROWSE, IDB_CNV_BROWSE, OnBrowse},
    {IDB_CNV_OUTPUT_TYPE, IDB_CNV_OUTPUT_TYPE, OnOutputType},
    {IDX_CNV_VIDEO, IDX_CNV_VIDEO, OnTick},
    {IDX_CNV_256_COLORS, IDX_CNV_256_COLORS, OnTick},
    {IDX_CNV_AUDIO, IDX_CNV_AUDIO, OnTick},
    {IDO_CNV_PALETTE_INPUT, IDO_CNV_PALETTE_FILE, OnPaletteSource},
    {IDB_CNV_PALETTE_BROWSE, IDB_CNV_PALETTE_BROWSE, OnPaletteBrowse},
    {IDO_CNV_SYSTEM_ON_NEW, IDO_CNV_SYSTEM_NEVER, OnOption},
    {IDO_CNV_HALFTONE_HIGH, IDO_CNV_HALFTONE_NEVER, OnOption},
    {IDO_CNV_8BIT_EXISTING, IDO_CNV_8BIT_ON_CHANGES, OnOption},
    {IDO_CNV_TO_8_MONO, IDO_CNV_TO_16_STEREO, OnOption},
    {IDO_CNV_AS_8_MONO, IDO_CNV_AS_16_STEREO, OnOption},
    {IDO_EVEN_LINES, IDO_ODD_LINES, OnOption},
    {IDB_SCALING_TYPE, IDB_SCALING_TYPE, OnScalingType},
    {IDB_DEFAULTS, IDB_DEFAULTS, OnDefaults},
    {IDB_HELP_PAGE, IDB_FAQ_PAGE, OnHelp},
};

}  // namespace

// The route count comes from the array size, so adding a route needs no other change.
const DialogProcedureTable kConverterDialog = {"QUARVCONV", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// Reads the switches from the shell settings, so it is only meaningful after OnClose saved them;
// input and output are always quoted here, followed by the switches and /# with the main dialog
// number.
std::string ConverterCommand(const ConverterDialog &d) {
    const Shell &shell = *d.shell;
    return Format("%sQuarvConv.EXE \"%s\" \"%s\" %s /#%i", shell.programFolder.c_str(), d.input.c_str(),
                  d.output.c_str(), shell.settings.quarvConv.c_str(), MainDialogNumber(shell));
}

// Single mode gives one job; batch mode gives one per selected name, each output derived from the
// folder in d.output, the name and the output type, so an empty selection gives no jobs.
std::vector<std::string> ConverterJobs(const ConverterDialog &d) {
    const Shell &shell = *d.shell;
    const std::string &switches = shell.settings.quarvConv;
    std::vector<std::string> jobs;
    if (!d.batch) {
        std::string job = "QuarvConv ";
        QuoteIfBlank(&job, d.input);
        job += ' ';
        QuoteIfBlank(&job, d.output);
        jobs.push_back(job + " " + switches);
        return jobs;
    }
    // Names holding blanks are quoted here as in every other job line.
    for (const std::string &name : SelectionNames(shell.selection)) {
        std::string input, output;
        QuoteIfBlank(&input, name);
        QuoteIfBlank(&output, BatchOutputName(shell, d.output, name, d.outputType));
        jobs.push_back(Format("QuarvConv %s %s %s", input.c_str(), output.c_str(), switches.c_str()));
    }
    return jobs;
}

// Order matters: the selection check fills input and batch, a single input may be widened by
// AskSequence before the default AVI name is derived from it, and the current folder is restored
// before any launch.
void OpenConverter(Shell *shell) {
    ConverterDialog dialog;
    dialog.shell = shell;
    // When the check fails no dialog opens.
    if (!CheckSingleSelection(*shell, shell->selection, &dialog.input, &dialog.batch)) return;
    dialog.outputType = kAviType;
    if (dialog.batch) {
        // Batch outputs go to a folder, so the box starts at the current folder.
        dialog.output = shell->settings.currentFolder;
    } else {
        AskSequence(*shell, &dialog.input);
        dialog.output = DefaultOutputName(dialog.input, kAviType);
    }
    int result = RunModalDialog(shell->mainDialog, kConverterDialog, &dialog);
    RestoreCurrentFolder(*shell);
    // A result of 0 (dialog not shown) or Cancel launches nothing.
    if (result == IDB_START) LaunchTool(*shell, ConverterCommand(dialog), "Quarv Converter");
    if (result == IDB_SEND_BATCH) SendDialogJobs(*shell, ConverterJobs(dialog));
}
