#include "tools/common/frame_rate_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
bool ParseWholeRatePart(const std::string &text, uint32_t *value) {
    if (text.empty() || !isdigit(static_cast<unsigned char>(text[0]))) return false;
    char *end = nullptr;
    errno = 0;
    unsigned long long v = strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 1 || v > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool ParseDecimalRate(const std::string &text, double *value) {
    if (text.empty() || isspace(static_cast<unsigned char>(text[0]))) return false;
    char *end = nullptr;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}
}  // namespace

bool ParseFrameRate(const std::string &text, uint32_t *num, uint32_t *den) {
    size_t split = text.find_first_of("/:");
    if (split != std::string::npos) {
        return ParseWholeRatePart(text.substr(0, split), num) && ParseWholeRatePart(text.substr(split + 1), den);
    }
    double rate = 0;
    if (!ParseDecimalRate(text, &rate) || rate <= 0 || rate > 1000000) return false;
    // Decimal rates keep three decimals: 29.97 becomes 29970/1000, which the
    // library reduces to 2997/100.
    double scaled = std::floor(rate * 1000 + 0.5);
    if (scaled < 1) return false;
    *num = static_cast<uint32_t>(scaled);
    *den = 1000;
    return true;
}
