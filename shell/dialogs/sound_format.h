#pragma once
// The four sound formats of a group of options, in the order 8-bit/mono,
// 8-bit/stereo, 16-bit/mono, 16-bit/stereo, saved as the /b and /c switches.
#include <string>

#include "shell/dialogs/option_groups.h"

// The converter's and mixer's reading of /b and /c: 1 to 4 for the formats in
// group order, else 0 (none).
int SoundFormatIndex(const std::string &switches);
// The compressor's reading, which also takes other bit depths to the nearest
// group of two: 1 to 4, else 0.
int CompressorSoundFormatIndex(const std::string &switches);
// Selects format index (1 to 4) of the group; any other index clears it.
void SelectSoundFormat(const DialogControls &controls, const OptionGroup &group, int index);
// " /b8 /c1" and so on for the first selected format; nothing when none is.
void SaveSoundFormat(std::string *out, const DialogControls &controls, const OptionGroup &group);
