// The picture filters' values as the switches (/{ /: /} /[ /] /~) and the
// hint file's columns (ctrst, smth, blck, brght, gmma, denoise) give them:
// one range check for both.
#pragma once

#include <string>

#include "tools/common/picture_filters.h"

// In the hint entry's column order.
enum class FilterValue { CONTRAST, SMOOTHING, BLACK, BRIGHTNESS, GAMMA, DENOISE };
constexpr int kFilterValueCount = 6;

// Sets the value in filters; false with the allowed range in words (as in
// "a contrast of 0 to 127") when value lies outside it.
bool SetFilterValue(FilterValue which, double value, PictureFilters *filters, std::string *range);
