// What the Quarv and the Drovel mixer dialogs share: their text switches in
// the runs of the save order, the recognition of a named input, and the
// sound browse button.
#pragma once

#include <string>

#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/mixer_dialog.h"
#include "shell/dialogs/mixer_ids.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/recognise.h"

inline const TextSwitch kMixerMixingSwitches[] = {
    {IDE_MIX_TRACK, 't'}, {IDE_MIX_FRAME_RATE, 'f'}, {IDE_MIX_START_AT, 'n'}, {IDE_MIX_RATE, 'r'}};
inline const TextSwitch kMixerSoundInputSwitches[] = {{IDE_MIX_INPUT_RATE, 'd'},
                                                      {IDE_MIX_INPUT_START, 's'},
                                                      {IDE_MIX_INPUT_END, 'e'},
                                                      {IDE_MIX_INPUT_TRACK, 'i'},
                                                      {IDE_MIX_SKIP, 'k'}};

// The kind of video one name holds (quoted first when it has a blank).
VideoKind RecogniseMixerInput(Shell *shell, const std::string &name);
// "..." beside the sound name: the main dialog's "All sound files" chooser.
void OnMixerSoundBrowse(void *record, DialogWindow *window, int);
