/*
 * Runs the Quarv mixer dialog for the highlighted files and turns its result into a mixer run or a
 * batch job. OpenMixerChoice recognises each selected name and hands over to the Drovel mixer when
 * a Drovel file is among them, asking first only when Quarv files are there too. OpenQuarvMixer
 * takes the video and sound names, asks about sequences, and runs the dialog with a MixerDialog
 * record that the handlers in kRoutes reach through Record. The switches live in
 * settings.quarvMix: LoadMixerControls reads them into the controls, OnClose writes them back, and
 * MixerCommand and MixerJob append them after the names.
 */
#include "shell/dialogs/mixer_dialog.h"

#include "shell/dialogs/batch_jobs.h"
#include "shell/dialogs/dialog_buttons.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/mixer_common.h"
#include "shell/dialogs/sound_format.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/choosers.h"
#include "shell/launch/launch_tool.h"
#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"
#include "shell/launch/recognise.h"
#include "shell/launch/sequence.h"
#include "shell/main/notices.h"
#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

// Asked by OpenMixerChoice; answering No opens the Drovel mixer.
const char kMixerQuestion[] = "Do you want to use the Quarv mixer (hit No for the Drovel Mixer)?";

namespace {

MixerDialog &Record(void *record) { return *static_cast<MixerDialog *>(record); }

void OnInit(void *record, DialogWindow *window) {
    MixerDialog &d = Record(record);
    window->setTitle(window->context, Format("Quarv Audio Mixer - %s ...", d.video.c_str()).c_str());
    LoadMixerControls(d, window->controls);
}

void OnOutputBrowse(void *record, DialogWindow *window, int) {
    MixerDialog &d = Record(record);
    BrowseForOutput(*d.shell, window, IDE_MIX_OUTPUT, false, 0, "Choose the output Quarv filename...");
}

// Both option groups share this handler. An id up to the output group's last id counts as an
// output format, and any other id as an input treatment.
void OnOption(void *, DialogWindow *window, int id) {
    bool output = id <= kMixerOutputSoundOptions.last;
    ClickOption(window->controls, output ? kMixerOutputSoundOptions : kMixerInputSoundOptions, id);
}

// The switches are stored before the id is checked, so Cancel also keeps the edited settings.
// Start and Send to batch need both names; when one is missing, the error is shown and the dialog
// stays open.
void OnClose(void *record, DialogWindow *window, int id) {
    MixerDialog &d = Record(record);
    const DialogControls &c = window->controls;
    d.shell->settings.quarvMix = SaveMixerSwitches(c);
    if (id == IDB_CANCEL) {
        window->end(window->context, id);
        return;
    }
    std::string sound = BoxText(c, IDE_MIX_SOUND);
    std::string output = BoxText(c, IDE_MIX_OUTPUT);
    if (sound.empty() || output.empty()) {
        ShowDialogError(*d.shell, *window, "No input sound filename and/or output Quarv filename chosen.");
        return;
    }
    // An output name without an extension gets ".qvx", so "mix" becomes "mix.qvx". The names reach
    // the record only when the dialog closes along this path.
    if (!HasExtension(output.c_str())) output += ".qvx";
    d.sound = sound;
    d.output = output;
    window->end(window->context, id);
}

// Clearing the stored switches and reloading puts every control back to its default, including the
// sound and output boxes.
void OnDefaults(void *record, DialogWindow *window, int) {
    MixerDialog &d = Record(record);
    d.shell->settings.quarvMix.clear();
    LoadMixerControls(d, window->controls);
}

void OnHelp(void *record, DialogWindow *, int id) { OpenHelpButton(Record(record).shell, id, "mab"); }

// Each row is a first-to-last id range and its handler; the first row covers Start (1) and Cancel
// (2).
const CommandRoute kRoutes[] = {
    {IDB_START, IDB_CANCEL, OnClose},
    {IDB_SEND_BATCH, IDB_SEND_BATCH, OnClose},
    {IDB_MIX_SOUND_BROWSE, IDB_MIX_SOUND_BROWSE, OnMixerSoundBrowse},
    {IDB_MIX_OUTPUT_BROWSE, IDB_MIX_OUTPUT_BROWSE, OnOutputBrowse},
    {IDO_MIX_TO_8_MONO, IDO_MIX_TO_16_STEREO, OnOption},
    {IDO_MIX_AS_8_MONO, IDO_MIX_AS_NON_SOUND, OnOption},
    {IDB_DEFAULTS, IDB_DEFAULTS, OnDefaults},
    {IDB_HELP_PAGE, IDB_FAQ_PAGE, OnHelp},
};

// Takes the video and sound names from the Selection; false (after telling
// the user) when they do not name a Quarv video and at most one other file.
bool TakeMixerNames(Shell *shell, MixerDialog *d) {
    // The first name is the video and the second is the sound; either may be missing.
    const char *next = TakeNextName(shell->selection.c_str(), &d->video);
    if (next) next = TakeNextName(next, &d->sound);
    if (d->video.empty()) {
        ShowError(*shell, kNoFileHighlighted);
        return false;
    }
    std::string third;
    if (next) TakeNextName(next, &third);
    if (!third.empty()) {
        ShowError(*shell, "You have selected too many files - highlight just a Quarv file and/or a sound file.");
        return false;
    }
    // When only the second name is a Quarv video, the two are swapped, so the files can be
    // highlighted in either order.
    if (RecogniseMixerInput(shell, d->video) == VIDEO_QUARV) return true;
    if (!d->sound.empty() && RecogniseMixerInput(shell, d->sound) == VIDEO_QUARV) {
        d->video.swap(d->sound);
        return true;
    }
    ShowError(*shell, "You didn't select a Quarv or Drovel file to mix.");
    return false;
}

void AfterMixer(Shell *shell, MixerDialog *d, int result) {
    // A video inside a self-playing executable is named with its offset.
    RecogniseMixerInput(shell, d->video);
    // RecogniseMixerInput is called again for the offset it leaves in shell->embedded; its result
    // is not used. An offset of 5120 turns "show.exe" into "show.exe|5120".
    if (shell->embedded.offset != 0) d->video = Format("%s|%i", d->video.c_str(), shell->embedded.offset);
    if (result == IDB_START) LaunchTool(*shell, MixerCommand(*d), "Quarv Mixer");
    if (result == IDB_SEND_BATCH) SendDialogJobs(*shell, {MixerJob(*d)});
}

}  // namespace

const DialogProcedureTable kMixerDialog = {"QUARVMIX", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// Works on a copy of the stored switches, read in the order SaveMixerSwitches writes them. The
// level shows "4" when /L is absent, and the output box always starts as the default name for the
// video.
void LoadMixerControls(const MixerDialog &d, const DialogControls &c) {
    std::string switches = d.shell->settings.quarvMix;
    c.setText(c.context, IDE_MIX_SOUND, d.sound.c_str());
    c.setText(c.context, IDE_MIX_OUTPUT, DefaultOutputName(d.video, 0).c_str());
    SetChecked(c, IDX_MIX_OVERWRITE, GetSwitch(switches, 'O'));
    SetChecked(c, IDX_MIX_LOOP, GetSwitch(switches, 'P'));
    LoadTextSwitch(c, &switches, IDE_MIX_LEVEL, 'L', "4");
    LoadTextSwitches(c, &switches, kMixerMixingSwitches);
    SelectSoundFormat(c, kMixerOutputSoundOptions, SoundFormatIndex(switches));
    LoadTextSwitches(c, &switches, kMixerSoundInputSwitches);
    int treatAs = GetSwitchNum(switches, 'Y', 0);
    int count = kMixerInputSoundOptions.last - kMixerInputSoundOptions.first + 1;
    // /Y counts the input options from 1, so /Y2 selects the second. A value of 0, a missing /Y,
    // or a value past the last option clears them all.
    SelectOption(c, kMixerInputSoundOptions, treatAs >= 1 && treatAs <= count ? IDO_MIX_AS_8_MONO + treatAs - 1 : 0);
}

std::string SaveMixerSwitches(const DialogControls &c) {
    std::string s;
    if (Checked(c, IDX_MIX_OVERWRITE)) s += " /o";
    if (Checked(c, IDX_MIX_LOOP)) s += " /p";
    SaveTextSwitch(&s, c, IDE_MIX_LEVEL, 'l');
    SaveTextSwitches(&s, c, kMixerMixingSwitches);
    SaveSoundFormat(&s, c, kMixerOutputSoundOptions);
    SaveTextSwitches(&s, c, kMixerSoundInputSwitches);
    int treatAs = SelectedOption(c, kMixerInputSoundOptions);
    // Turns the option id back into that count, so the second option is written as y with 2; when
    // no option is checked, nothing is written.
    if (treatAs) AppendSwitch(&s, 'y', std::to_string(treatAs - IDO_MIX_AS_8_MONO + 1));
    return s;
}

// Uses the switches that OnClose stored, so the command follows the dialog's last state.
std::string MixerCommand(const MixerDialog &d) {
    const Shell &shell = *d.shell;
    return Format("%sQuarvMix.EXE \"%s\" \"%s\" \"%s\" %s /#%i", shell.programFolder.c_str(), d.video.c_str(),
                  d.sound.c_str(), d.output.c_str(), shell.settings.quarvMix.c_str(), MainDialogNumber(shell));
}

// Each name is quoted only when it has a blank and is followed by a space; the stored switches
// close the job.
std::string MixerJob(const MixerDialog &d) {
    std::string job = "QuarvMix ";
    for (const std::string *name : {&d.video, &d.sound, &d.output}) {
        QuoteIfBlank(&job, *name);
        job += ' ';
    }
    return job + d.shell->settings.quarvMix;
}

// Nothing opens when the names are rejected. The current folder is restored whatever the dialog's
// result, and only Start or Send to batch lead on to AfterMixer.
void OpenQuarvMixer(Shell *shell) {
    MixerDialog dialog;
    dialog.shell = shell;
    if (!TakeMixerNames(shell, &dialog)) return;
    AskSequence(*shell, &dialog.video);
    if (!dialog.sound.empty()) AskSequence(*shell, &dialog.sound);
    int result = RunModalDialog(shell->mainDialog, kMixerDialog, &dialog);
    RestoreCurrentFolder(*shell);
    if (result == IDB_START || result == IDB_SEND_BATCH) AfterMixer(shell, &dialog, result);
}

// A selection with no Drovel file always goes to the Quarv mixer, which then judges the names
// itself. Drovel files without Quarv ones go straight to the Drovel mixer.
void OpenMixerChoice(Shell *shell) {
    FetchSelection(shell);
    bool drovel = false, quarv = false;
    for (const std::string &name : SelectionNames(shell->selection)) {
        VideoKind kind = RecogniseMixerInput(shell, name);
        drovel = drovel || kind == VIDEO_DROVEL;
        quarv = quarv || kind == VIDEO_QUARV;
    }
    if (drovel) {
        bool useQuarv =
            quarv && shell->port.messageBox(shell->port.context, shell->mainDialog, kMixerQuestion,
                                            "Quarv or Drovel Mixer", BOX_YES_NO | BOX_ICON_QUESTION) == ANSWER_YES;
        if (!useQuarv) {
            OpenDrovelMixer(shell);
            return;
        }
    }
    OpenQuarvMixer(shell);
}
