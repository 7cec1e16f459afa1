#pragma once
// The mixer options dialog "QUARVMIX": mixes a sound file into a Quarv video
// (or removes its sound) through QuarvMix.EXE; kept in the SwitchString
// "QuarvMix".
#include <string>

#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/mixer_ids.h"
#include "shell/dialogs/option_groups.h"
#include "shell/main/shell_state.h"

struct MixerDialog {
    Shell *shell = nullptr;
    // The video may become "name|offset" for a video inside an executable.
    std::string video, sound, output;
};

extern const DialogProcedureTable kMixerDialog;

constexpr OptionGroup kMixerOutputSoundOptions = {IDO_MIX_TO_8_MONO, IDO_MIX_TO_16_STEREO, true};
constexpr OptionGroup kMixerInputSoundOptions = {IDO_MIX_AS_8_MONO, IDO_MIX_AS_NON_SOUND, true};

void LoadMixerControls(const MixerDialog &dialog, const DialogControls &controls);
std::string SaveMixerSwitches(const DialogControls &controls);
std::string MixerCommand(const MixerDialog &dialog);
std::string MixerJob(const MixerDialog &dialog);

// The Quarv mixer for the Selection, without the choice of mixer.
void OpenQuarvMixer(Shell *shell);

extern const char kMixerQuestion[];
