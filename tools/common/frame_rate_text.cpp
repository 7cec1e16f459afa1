/*
 * Turns a frame-rate switch into a numerator and denominator. A '/' or ':' splits two whole
 * numbers; anything else is read as a decimal and scaled to thousandths.
 */
#include "tools/common/frame_rate_text.h"

#include <cmath>

#include "tools/common/switch_values.h"

namespace {
bool ParseWholeRatePart(const std::string &text, uint32_t *value) {
    int64_t v = 0;
    if (!ParseSwitchInteger(text, 1, UINT32_MAX, &v)) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}
}  // namespace

bool ParseFrameRate(const std::string &text, uint32_t *num, uint32_t *den) {
    // Only the first separator splits; everything after it goes to the denominator.
    size_t split = text.find_first_of("/:");
    if (split != std::string::npos) {
        return ParseWholeRatePart(text.substr(0, split), num) && ParseWholeRatePart(text.substr(split + 1), den);
    }
    double rate = 0;
    if (!ParseSwitchNumber(text, &rate) || rate <= 0 || rate > 1000000) return false;
    // Decimal rates keep three decimals: 29.97 becomes 29970/1000, which the
    // library reduces to 2997/100.
    double scaled = std::floor(rate * 1000 + 0.5);
    // Rates that round to zero thousandths, such as 0.0004, are refused.
    if (scaled < 1) return false;
    *num = static_cast<uint32_t>(scaled);
    *den = 1000;
    return true;
}
