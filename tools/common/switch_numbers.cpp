/*
 * Parses slash-switch numbers: a decimal starts with a digit, '-' or '.', is read to its end by
 * strtod without errno set, and is finite.
 */
#include "tools/common/switch_numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseSwitchDecimal(const std::string &text, double *value) {
    if (text.empty() || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        return false;
    char *end = nullptr;
    errno = 0;
    *value = strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*value);
}

bool ParseSwitchWhole(const std::string &text, uint32_t low, uint32_t high, uint32_t *value) {
    double v = 0;
    // A whole number is a decimal with no fraction and within low..high, so '3.0' gives 3 and
    // '3.5' is refused.
    if (!ParseSwitchDecimal(text, &v) || v != std::floor(v) || v < low || v > high) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}
