/*
 * Parses slash-switch values with strtod and strtoll, refusing text not read to its end, text that
 * set errno and values out of range. The decimal and whole forms narrow ParseSwitchNumber by their
 * first character and by range.
 */
#include "tools/common/switch_values.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseSwitchNumber(const std::string &text, double *value) {
    // strtod would skip leading blanks itself, so they are refused here; a form such as '0x10'
    // still passes.
    if (text.empty() || isspace(static_cast<unsigned char>(text[0]))) return false;
    char *end = nullptr;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ParseSwitchDecimal(const std::string &text, double *value) {
    if (text.empty() || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        return false;
    return ParseSwitchNumber(text, value);
}

bool ParseSwitchWhole(const std::string &text, uint32_t low, uint32_t high, uint32_t *value) {
    double v = 0;
    // Exponents pass too: '1e2' gives the whole number 100.
    if (!ParseSwitchDecimal(text, &v) || v != std::floor(v) || v < low || v > high) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool ParseSwitchInteger(const std::string &text, int64_t low, int64_t high, int64_t *value) {
    // No '+' and no leading blank; beyond long long strtoll sets errno, which refuses the text.
    if (text.empty() || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    char *end = nullptr;
    errno = 0;
    long long v = strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

std::string UnquotedSwitchValue(const std::string &text) {
    // Both ends must be quotes and the size at least 2, so a lone '"' stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}
