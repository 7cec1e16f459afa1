/*
 * Checks one picture-filter value against its allowed range and stores it in PictureFilters.
 * kRanges is indexed by FilterValue in enum order and gives each value's limits, whether it must
 * be a whole number, and the sentence that names its range.
 */
#include "tools/common/filter_values.h"

#include <cmath>

namespace {
// whole refuses fractions; words is the sentence handed back when a value is refused.
struct Range {
    double low, high;
    bool whole;
    const char *words;
};

// Gamma and brightness are ratios; the rest are levels and percentages.
constexpr Range kRanges[kFilterValueCount] = {
    {0, 127, true, "a contrast of 0 to 127"},    {0, 100, true, "a smoothing percentage of 0 to 100"},
    {0, 255, true, "a black level of 0 to 255"}, {0, 1000, false, "a brightness percentage of 0 to 1000"},
    {0.1, 10, false, "a gamma of 0.1 to 10"},    {0, 255, true, "a de-noise threshold of 0 to 255"},
};
}  // namespace

bool SetFilterValue(FilterValue which, double value, PictureFilters *filters, std::string *range) {
    const Range &r = kRanges[static_cast<int>(which)];
    // The test is written as a negated in-range check so that NaN, which fails every comparison,
    // is refused too. Example: a contrast of 12.5 fails the whole-number test, while a brightness
    // of 12.5 passes.
    if (!(value >= r.low && value <= r.high) || (r.whole && value != std::floor(value))) {
        *range = r.words;
        return false;
    }
    // Truncation is exact for the whole-valued entries. Brightness and gamma take value itself.
    uint32_t whole = static_cast<uint32_t>(value);
    switch (which) {
    case FilterValue::CONTRAST: filters->levels.contrast = whole; break;
    case FilterValue::SMOOTHING: filters->smoothing = whole; break;
    case FilterValue::BLACK: filters->levels.black = whole; break;
    case FilterValue::BRIGHTNESS: filters->levels.brightness = value; break;
    case FilterValue::GAMMA: filters->levels.gamma = value; break;
    case FilterValue::DENOISE: filters->denoise = whole; break;
    }
    return true;
}
