/*
 * Helpers shared by the mixer dialogs. RecogniseMixerInput puts one name into a one-entry list,
 * quoted when it has a blank, before asking RecogniseFile about it. OnMixerSoundBrowse fills the
 * sound box from the sound-file chooser and leaves the box alone when the chooser is cancelled.
 */
#include "shell/dialogs/mixer_common.h"

#include "shell/launch/choosers.h"
#include "shell/launch/name_list.h"

namespace {
// The filter "All sound files" of the main dialog's list.
constexpr unsigned kSoundFilter = 3;
}  // namespace

VideoKind RecogniseMixerInput(Shell *shell, const std::string &name) {
    std::string list;
    QuoteIfBlank(&list, name);
    return RecogniseFile(shell, list, true);
}

void OnMixerSoundBrowse(void *record, DialogWindow *window, int) {
    MixerDialog &d = *static_cast<MixerDialog *>(record);
    std::string name;
    if (ChooseInputFiles(*d.shell, kSoundFilter, &name, "Choose the input sound filename...", window->window)) {
        window->controls.setText(window->controls.context, IDE_MIX_SOUND, name.c_str());
    }
}
