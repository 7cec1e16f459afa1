/*
 * Moves the shared picture-filter controls to and from switch text. Most filters are one text
 * switch each. The line choice and blending share the ; switch, which is decoded on load and
 * rebuilt on save, and de-noise is a plain on/off switch.
 */
#include "shell/dialogs/picture_filters.h"

#include "shell/dialogs/switch_form.h"
#include "shell/util/switches.h"

namespace {

// The ";" switch: 1 even lines, 2 odd lines (modulo 8), plus 8 to blend them.
constexpr int kEvenLines = 1;
constexpr int kOddLines = 2;
constexpr int kBlended = 8;

}  // namespace

void LoadPictureFilters(const DialogControls &c, std::string *switches) {
    LoadTextSwitch(c, switches, IDE_CONTRAST, '{');
    LoadTextSwitch(c, switches, IDE_SMOOTH, ':');
    LoadTextSwitch(c, switches, IDE_BLACK_CLAMP, '}');
    SetChecked(c, IDX_DENOISE, GetSwitchNum(*switches, '~', 0) != 0);
    int lines = GetSwitchNum(*switches, ';', 0);
    // lines % 8 picks the line option and the 8 bit picks blending: 9 gives even lines blended, 10
    // gives odd lines blended, and 8 gives blending with neither option.
    int choice = lines % 8 == kEvenLines ? IDO_EVEN_LINES : lines % 8 == kOddLines ? IDO_ODD_LINES : 0;
    SelectOption(c, kLineOptions, choice);
    SetChecked(c, IDX_BLENDED, (lines & kBlended) != 0);
    LoadTextSwitch(c, switches, IDE_BRIGHTNESS, '[');
    LoadTextSwitch(c, switches, IDE_GAMMA, ']');
}

void SavePictureFilters(std::string *out, const DialogControls &c) {
    SaveTextSwitch(out, c, IDE_CONTRAST, '{');
    SaveTextSwitch(out, c, IDE_BLACK_CLAMP, '}');
    SaveTextSwitch(out, c, IDE_BRIGHTNESS, '[');
    SaveTextSwitch(out, c, IDE_GAMMA, ']');
    SaveTextSwitch(out, c, IDE_SMOOTH, ':');
    if (Checked(c, IDX_DENOISE)) *out += " /~1";
    int lines = 0;
    if (Checked(c, IDO_EVEN_LINES)) lines = kEvenLines;
    if (Checked(c, IDO_ODD_LINES)) lines = kOddLines;
    // Blending alone writes 8; with nothing checked, no ; switch is written.
    if (Checked(c, IDX_BLENDED)) lines += kBlended;
    if (lines != 0) AppendSwitch(out, ';', std::to_string(lines));
}
