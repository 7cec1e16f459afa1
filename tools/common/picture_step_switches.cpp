/*
 * Parses the picture-step slash switches into one PictureStepSwitches. Crop letters set a crop
 * field and the cropping flag, /( and /) set the scaled size, /; sets the line keeping mode, and
 * the filter letters go through SetFilterValue. A rejected value leaves a sentence in error and
 * returns false. A letter not handled returns false with error untouched.
 */
#include "tools/common/picture_step_switches.h"

#include <cstring>

#include "tools/common/filter_values.h"
#include "tools/common/picture_line_keeping.h"
#include "tools/common/switch_values.h"

namespace {
// The widest picture the library takes.
constexpr uint32_t kMostWidth = 4032;
// 1 << 20 is 1048576, the upper bound for the crop counts and for /), as the /) message states.
constexpr uint32_t kMostPixels = 1u << 20;

// Returning false lets each parse end as `parse || Fail(...)`.
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

bool ApplyCropSwitch(char letter, const std::string &value, const std::string &sw, PictureStepSwitches *s,
                     std::string *error) {
    uint32_t n = 0;
    if (!ParseSwitchWhole(value, 0, kMostPixels, &n))
        return Fail(error, "switch " + sw + " needs a pixel count from 0" +
                               (letter == 'w' || letter == 'h' ? " (0: to the picture's edge)." : "."));
    (letter == 'x' ? s->crop.x : letter == 'y' ? s->crop.y : letter == 'w' ? s->crop.width : s->crop.height) = n;
    // Set even for a value of 0, so /x0 alone still turns cropping on.
    s->cropping = true;
    return true;
}

bool ApplyFilterSwitch(FilterValue which, const std::string &value, const std::string &sw, PictureStepSwitches *s,
                       std::string *error) {
    double v = 0;
    std::string range = "a number";
    // range is handed to SetFilterValue, and the message names whatever it holds afterwards: "a
    // number" if it is left unchanged.
    if (!ParseSwitchDecimal(value, &v) || !SetFilterValue(which, v, &s->filters, &range))
        return Fail(error, "switch " + sw + " needs " + range + ".");
    return true;
}
}  // namespace

// The '\0' test is needed because strchr finds a string's terminating null, so '\0' would
// otherwise count as a switch.
bool IsPictureStepSwitch(char letter) { return letter != '\0' && strchr("xywh(){}[]:~;", letter) != nullptr; }

bool ApplyPictureStepSwitch(char letter, const std::string &value, const std::string &sw, PictureStepSwitches *s,
                            std::string *error) {
    switch (letter) {
    case 'x':
    case 'y':
    case 'w':
    case 'h': return ApplyCropSwitch(letter, value, sw, s, error);
    case '(':
        // Width is capped at 4032 pixels, while height takes up to 1048576.
        return ParseSwitchWhole(value, 0, kMostWidth, &s->scaledWidth) ||
               Fail(error, "switch " + sw + " needs a width of up to 4032 pixels (0 follows the height).");
    case ')':
        return ParseSwitchWhole(value, 0, kMostPixels, &s->scaledHeight) ||
               Fail(error, "switch " + sw + " needs a height of up to 1048576 pixels (0 follows the width).");
    case '{': return ApplyFilterSwitch(FilterValue::CONTRAST, value, sw, s, error);
    case ':': return ApplyFilterSwitch(FilterValue::SMOOTHING, value, sw, s, error);
    case '}': return ApplyFilterSwitch(FilterValue::BLACK, value, sw, s, error);
    case '[': return ApplyFilterSwitch(FilterValue::BRIGHTNESS, value, sw, s, error);
    case ']': return ApplyFilterSwitch(FilterValue::GAMMA, value, sw, s, error);
    case '~': return ApplyFilterSwitch(FilterValue::DENOISE, value, sw, s, error);
    case ';':
        // Of 0..10, IsLineKeepingMode accepts only 0, 1, 2, 9 and 10. A value of 8 fails because
        // blending without a field is not a mode.
        return (ParseSwitchWhole(value, 0, 10, &s->lineKeeping) && IsLineKeepingMode(s->lineKeeping)) ||
               Fail(error, "switch " + sw + " needs 1 (even lines) or 2 (odd lines), plus 8 to blend.");
    // Every letter IsPictureStepSwitch accepts has a case above, so this path is only reached by
    // other letters.
    default: return false;
    }
}
