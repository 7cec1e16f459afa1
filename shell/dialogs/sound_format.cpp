/*
 * Turns the /b and /c switches into a sound format index from 1 to 4, and turns the chosen option
 * of a group back into those switches.
 */
#include "shell/dialogs/sound_format.h"

#include "shell/util/switches.h"

namespace {

const char *const kFormatSwitches[4] = {" /b8 /c1", " /b8 /c2", " /b16 /c1", " /b16 /c2"};

bool IsFormatIndex(int index) { return index >= 1 && index <= 4; }

}  // namespace

int SoundFormatIndex(const std::string &switches) {
    int bits = GetSwitchNum(switches, 'B', 0);
    int channels = GetSwitchNum(switches, 'C', 0);
    // /b16 /c2 gives 3 + 1 = 4, and /b8 /c1 gives 1 + 0 = 1.
    int index = (bits == 8 ? 1 : bits == 16 ? 3 : 0) + channels / 2;
    return IsFormatIndex(index) ? index : 0;
}

int CompressorSoundFormatIndex(const std::string &switches) {
    int bits = GetSwitchNum(switches, 'B', 0);
    int channels = GetSwitchNum(switches, 'C', 0);
    int stereo = channels == 2 ? 1 : 0;
    int index = 0;
    if (bits != 0) {
        // The depth in bytes is rounded down to even: 24 bits gives 3, then 2, so index 3 for
        // mono; 32 bits gives 4, which leads to index 5 or more.
        index = 1 + ((bits / 8) & ~1) + stereo;
    } else if (channels != 0) {
        index = 1 + stereo;
    }
    // Depths beyond 16 bits would point past the group's four options.
    return IsFormatIndex(index) ? index : 0;
}

void SelectSoundFormat(const DialogControls &c, const OptionGroup &group, int index) {
    // The options are taken as consecutive ids from group.first. Index 0, or any index outside 1
    // to 4, passes 0 and clears the group.
    SelectOption(c, group, IsFormatIndex(index) ? group.first + index - 1 : 0);
}

void SaveSoundFormat(std::string *out, const DialogControls &c, const OptionGroup &group) {
    int selected = SelectedOption(c, group);
    // Indexes the table by the offset from group.first, which holds only while the group's four
    // options have consecutive ids.
    if (selected) *out += kFormatSwitches[selected - group.first];
}
