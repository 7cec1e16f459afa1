#include "tools/quarv/picture_switches.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tools/common/picture_line_keeping.h"
#include "tools/quarv/filter_values.h"

namespace {
// The widest picture the library takes.
constexpr uint32_t kMostWidth = 4032;
constexpr uint32_t kMostPixels = 1u << 20;

bool ParseDecimal(const std::string &text, double *value) {
    if (text.empty() || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        return false;
    char *end = nullptr;
    errno = 0;
    *value = strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*value);
}

bool ParseWhole(const std::string &text, uint32_t low, uint32_t high, uint32_t *value) {
    double v = 0;
    if (!ParseDecimal(text, &v) || v != std::floor(v) || v < low || v > high) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

bool ApplyCropSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                     std::string *error) {
    uint32_t n = 0;
    if (!ParseWhole(value, 0, kMostPixels, &n))
        return Fail(error, "switch " + sw + " needs a pixel count from 0" +
                               (letter == 'w' || letter == 'h' ? " (0: to the picture's edge)." : "."));
    (letter == 'x' ? o->crop.x : letter == 'y' ? o->crop.y : letter == 'w' ? o->crop.width : o->crop.height) = n;
    o->cropping = true;
    return true;
}

bool ApplyFilterSwitch(FilterValue which, const std::string &value, const std::string &sw, QuarvOptions *o,
                       std::string *error) {
    double v = 0;
    std::string range = "a number";
    if (!ParseDecimal(value, &v) || !SetFilterValue(which, v, &o->filters, &range))
        return Fail(error, "switch " + sw + " needs " + range + ".");
    return true;
}
}  // namespace

bool IsPictureSwitch(char letter) { return letter != '\0' && strchr("xywh(){}[]:~;ja", letter) != nullptr; }

bool ApplyPictureSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                        std::string *error) {
    switch (letter) {
    case 'x':
    case 'y':
    case 'w':
    case 'h': return ApplyCropSwitch(letter, value, sw, o, error);
    case '(':
        return ParseWhole(value, 0, kMostWidth, &o->scaledWidth) ||
               Fail(error, "switch " + sw + " needs a width of up to 4032 pixels (0 follows the height).");
    case ')':
        return ParseWhole(value, 0, kMostPixels, &o->scaledHeight) ||
               Fail(error, "switch " + sw + " needs a height of up to 1048576 pixels (0 follows the width).");
    case '{': return ApplyFilterSwitch(FilterValue::CONTRAST, value, sw, o, error);
    case ':': return ApplyFilterSwitch(FilterValue::SMOOTHING, value, sw, o, error);
    case '}': return ApplyFilterSwitch(FilterValue::BLACK, value, sw, o, error);
    case '[': return ApplyFilterSwitch(FilterValue::BRIGHTNESS, value, sw, o, error);
    case ']': return ApplyFilterSwitch(FilterValue::GAMMA, value, sw, o, error);
    case '~': return ApplyFilterSwitch(FilterValue::DENOISE, value, sw, o, error);
    case ';':
        return (ParseWhole(value, 0, 10, &o->lineKeeping) && IsLineKeepingMode(o->lineKeeping)) ||
               Fail(error, "switch " + sw + " needs 1 (even lines) or 2 (odd lines), plus 8 to blend.");
    case 'j':
        return ParseWhole(value, 0, 100, &o->keyChange) ||
               Fail(error, "switch " + sw + " needs a percentage of 0 to 100.");
    case 'a':
        o->adjustRate = ParseFrameRate(value, &o->adjustNum, &o->adjustDen);
        return o->adjustRate || Fail(error, "switch " + sw + " needs a frame rate such as 30, 29.97 or 30000/1001.");
    default: return false;
    }
}

void AddPictureNotes(QuarvOptions *o) {
    if (o->scalingType != 0 && o->scaledWidth == 0 && o->scaledHeight == 0)
        o->notes.push_back("/z" + std::to_string(o->scalingType) +
                           ": the scaling type only matters with /( or /), which are not given");
}
