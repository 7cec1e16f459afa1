// The Drovel mixer's opening, handlers, load and save.
#include "shell/dialogs/drovel_mixer_dialog.h"

#include <cstdlib>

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
#include "shell/main/help_pages.h"
#include "shell/main/notices.h"
#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

namespace {

// The output type passed to DefaultOutputName and BrowseForOutput.
constexpr int kDrovelType = 1;
// /l: the level below 100, plus 100 for Quarv Audio compression.
constexpr int kQuarvAudioFlag = 100;
// This level is written when the level box is empty.
constexpr int kDefaultLevel = 4;

// Recovers the MixerDialog that OpenDrovelMixer hands to RunModalDialog as the dialog's record.
MixerDialog &Record(void *record) { return *static_cast<MixerDialog *>(record); }

void OnInit(void *record, DialogWindow *window) {
    MixerDialog &d = Record(record);
    // The title shows the Drovel input's name.
    window->setTitle(window->context, Format("Drovel Audio Mixer - %s ...", d.video.c_str()).c_str());
    LoadDrovelMixerControls(d, window->controls);
}

void OnOutputBrowse(void *record, DialogWindow *window, int) {
    BrowseForOutput(*Record(record).shell, window, IDE_MIX_OUTPUT, false, kDrovelType,
                    "Choose the output Drovel filename...");
}

// Ids up to the output group's last id are treated as output sound options, and any other id as an
// input option. This relies on the output ids being numbered below the input ids.
void OnOption(void *, DialogWindow *window, int id) {
    bool output = id <= kMixerOutputSoundOptions.last;
    ClickOption(window->controls, output ? kMixerOutputSoundOptions : kMixerInputSoundOptions, id);
}

// The switches are saved before the cancel test, so Cancel also keeps the options as changed.
void OnClose(void *record, DialogWindow *window, int id) {
    MixerDialog &d = Record(record);
    const DialogControls &c = window->controls;
    d.shell->settings.drovMix = SaveDrovelMixerSwitches(c);
    if (id == IDB_CANCEL) {
        window->end(window->context, id);
        return;
    }
    std::string sound = BoxText(c, IDE_MIX_SOUND);
    std::string output = BoxText(c, IDE_MIX_OUTPUT);
    // Start and batch need both names. The error leaves the dialog open.
    if (sound.empty() || output.empty()) {
        ShowDialogError(*d.shell, *window, "No input sound filename and/or output Drovel filename chosen.");
        return;
    }
    // A name without an extension gets ".drl".
    if (!HasExtension(output.c_str())) output += ".drl";
    d.sound = sound;
    d.output = output;
    window->end(window->context, id);
}

// Resets the mixer to level 4 with Quarv Audio and reloads every control. This also resets the
// sound and output boxes from the record.
void OnDefaults(void *record, DialogWindow *window, int) {
    MixerDialog &d = Record(record);
    d.shell->settings.drovMix = "/l104";
    LoadDrovelMixerControls(d, window->controls);
}

// The help page button shows the mixer page, and the other routed button shows the FAQ.
void OnHelp(void *record, DialogWindow *, int id) {
    Shell *shell = Record(record).shell;
    if (id == IDB_HELP_PAGE) {
        ShowHelpPage(shell, kHelpDrovelMixer);
    } else {
        ShowDrovelFaqPage(shell);
    }
}

// Each route covers an inclusive id range, so every id from IDB_START to IDB_CANCEL reaches
// OnClose.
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

bool TakeMixerNames(Shell *shell, MixerDialog *d) {
    const char *next = TakeNextName(shell->selection.c_str(), &d->video);
    if (next) next = TakeNextName(next, &d->sound);
    if (d->video.empty()) {
        ShowError(*shell, kNoFileHighlighted);
        return false;
    }
    std::string third;
    if (next) TakeNextName(next, &third);
    if (!third.empty()) {
        ShowError(*shell, "You have selected too many files - highlight just a Drovel file and/or a sound file.");
        return false;
    }
    if (RecogniseMixerInput(shell, d->video) == VIDEO_DROVEL) return true;
    if (!d->sound.empty() && RecogniseMixerInput(shell, d->sound) == VIDEO_DROVEL) {
        d->video.swap(d->sound);
        return true;
    }
    ShowError(*shell, "You didn't select a Drovel file to mix from.");
    return false;
}

}  // namespace

const DialogProcedureTable kDrovelMixerDialog = {"DROVMIX", OnInit, kRoutes, sizeof kRoutes / sizeof kRoutes[0]};

// The level decodes as in the compressor, so 104 checks Quarv Audio and shows 4.
void LoadDrovelMixerControls(const MixerDialog &d, const DialogControls &c) {
    std::string switches = d.shell->settings.drovMix;
    c.setText(c.context, IDE_MIX_SOUND, d.sound.c_str());
    c.setText(c.context, IDE_MIX_OUTPUT, DefaultOutputName(d.video, kDrovelType).c_str());
    SetChecked(c, IDX_MIX_OVERWRITE, GetSwitch(switches, 'O'));
    SetChecked(c, IDX_MIX_LOOP, GetSwitch(switches, 'P'));
    int level = GetSwitchNum(switches, 'L', 0);
    SetChecked(c, IDX_DMIX_QUARV_AUDIO, level / kQuarvAudioFlag != 0);
    int shown = (level >= 2 * kQuarvAudioFlag ? level - kQuarvAudioFlag : level) % kQuarvAudioFlag;
    c.setText(c.context, IDE_MIX_LEVEL, std::to_string(shown).c_str());
    LoadTextSwitches(c, &switches, kMixerMixingSwitches);
    SelectSoundFormat(c, kMixerOutputSoundOptions, SoundFormatIndex(switches));
    LoadTextSwitches(c, &switches, kMixerSoundInputSwitches);
    // /y counts input options from 1. For example, /y2 selects the option after IDO_MIX_AS_8_MONO,
    // while 0 or an out-of-range value passes 0.
    int treatAs = GetSwitchNum(switches, 'Y', 0);
    int count = kMixerInputSoundOptions.last - kMixerInputSoundOptions.first + 1;
    SelectOption(c, kMixerInputSoundOptions, treatAs >= 1 && treatAs <= count ? IDO_MIX_AS_8_MONO + treatAs - 1 : 0);
}

// Unlike the compressor, /l is always written here, with 4 for an empty box and 100 added for
// Quarv.
std::string SaveDrovelMixerSwitches(const DialogControls &c) {
    std::string s;
    if (Checked(c, IDX_MIX_OVERWRITE)) s += " /o";
    if (Checked(c, IDX_MIX_LOOP)) s += " /p";
    std::string level = BoxText(c, IDE_MIX_LEVEL);
    int l = level.empty() ? kDefaultLevel : atoi(level.c_str());
    AppendSwitch(&s, 'l', std::to_string(l + (Checked(c, IDX_DMIX_QUARV_AUDIO) ? kQuarvAudioFlag : 0)));
    SaveTextSwitches(&s, c, kMixerMixingSwitches);
    SaveSoundFormat(&s, c, kMixerOutputSoundOptions);
    SaveTextSwitches(&s, c, kMixerSoundInputSwitches);
    int treatAs = SelectedOption(c, kMixerInputSoundOptions);
    // Writes the 1-based position of the chosen input option, which mirrors the /y decoding in
    // LoadDrovelMixerControls.
    if (treatAs) AppendSwitch(&s, 'y', std::to_string(treatAs - IDO_MIX_AS_8_MONO + 1));
    return s;
}

// Builds the program folder plus DrovMix.EXE, the three quoted names, the saved switches, and /#
// followed by the main dialog's number.
std::string DrovelMixerCommand(const MixerDialog &d) {
    const Shell &shell = *d.shell;
    return Format("%sDrovMix.EXE \"%s\" \"%s\" \"%s\" %s /#%i", shell.programFolder.c_str(), d.video.c_str(),
                  d.sound.c_str(), d.output.c_str(), shell.settings.drovMix.c_str(), MainDialogNumber(shell));
}

// Builds the batch form: the tool name, the video, sound and output names, each passed through
// QuoteIfBlank and followed by a space, then the switches.
std::string DrovelMixerJob(const MixerDialog &d) {
    std::string job = "DrovMix ";
    for (const std::string *name : {&d.video, &d.sound, &d.output}) {
        QuoteIfBlank(&job, *name);
        job += ' ';
    }
    return job + d.shell->settings.drovMix;
}

// The order matters: names are checked first, sequences are offered, then the dialog runs, and the
// current folder is restored whatever the result. Only Start or Send to batch goes further.
void OpenDrovelMixer(Shell *shell) {
    MixerDialog d;
    d.shell = shell;
    if (!TakeMixerNames(shell, &d)) return;
    AskSequence(*shell, &d.video);
    if (!d.sound.empty()) AskSequence(*shell, &d.sound);
    int result = RunModalDialog(shell->mainDialog, kDrovelMixerDialog, &d);
    RestoreCurrentFolder(*shell);
    if (result != IDB_START && result != IDB_SEND_BATCH) return;
    // Recognising the video again refreshes shell->embedded. A non-zero offset is then appended to
    // the video name as "|offset".
    RecogniseMixerInput(shell, d.video);
    if (shell->embedded.offset != 0) d.video = Format("%s|%i", d.video.c_str(), shell->embedded.offset);
    if (result == IDB_START) LaunchTool(*shell, DrovelMixerCommand(d), "Drovel Mixer");
    if (result == IDB_SEND_BATCH) SendDialogJobs(*shell, {DrovelMixerJob(d)});
}
