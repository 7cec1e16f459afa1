/*
 * Applies one picture switch at a time to QuarvOptions. It handles /j and /a itself and passes
 * every other letter to the shared picture step parser. Once all switches are read, it adds notes
 * for settings that have nothing to act on.
 */
#include "tools/quarv/picture_switches.h"

#include <cstring>

#include "tools/common/switch_values.h"

namespace {
// Always returns false, so a failed parse reads as one expression: parse || Fail(...).
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}
}  // namespace

bool IsPictureSwitch(char letter) { return IsPictureStepSwitch(letter) || letter == 'j' || letter == 'a'; }

bool ApplyPictureSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                        std::string *error) {
    switch (letter) {
    case 'j':
        return ParseSwitchWhole(value, 0, 100, &o->keyChange) ||
               Fail(error, "switch " + sw + " needs a percentage of 0 to 100.");
    case 'a':
        // adjustRate holds whether the last /a parsed; a bad value clears it as well as failing.
        o->adjustRate = ParseFrameRate(value, &o->adjustNum, &o->adjustDen);
        return o->adjustRate || Fail(error, "switch " + sw + " needs a frame rate such as 30, 29.97 or 30000/1001.");
    default: return ApplyPictureStepSwitch(letter, value, sw, &o->picture, error);
    }
}

void AddPictureNotes(QuarvOptions *o) {
    const PictureStepSwitches &p = o->picture;
    if (p.scalingType != 0 && p.scaledWidth == 0 && p.scaledHeight == 0)
        o->notes.push_back("/z" + std::to_string(p.scalingType) +
                           ": the scaling type only matters with /( or /), which are not given");
}
