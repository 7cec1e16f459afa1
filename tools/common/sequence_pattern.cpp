#include "tools/common/sequence_pattern.h"

#include <cctype>
#include <cstdlib>

namespace {
bool ParseWhole(const std::string &text, uint32_t *value) {
    // At most 9 digits, so strtoul's result always fits in uint32_t; a 10-digit number is refused
    // even when it would fit.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    *value = static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
    return true;
}
}  // namespace

bool ParseSequencePattern(const std::string &text, SequencePattern *out) {
    // The last '*' splits the name from the range, so the name itself may hold '*'.
    size_t star = text.rfind('*');
    if (star == std::string::npos) return false;
    std::string range = text.substr(star + 1);
    size_t dash = range.find('-');
    if (dash == std::string::npos) return false;
    SequencePattern p;
    p.name = text.substr(0, star);
    if (!ParseWhole(range.substr(0, dash), &p.first) || !ParseWhole(range.substr(dash + 1), &p.last)) return false;
    size_t run = p.name.find('?');
    if (run == std::string::npos || p.first > p.last) return false;
    size_t runEnd = p.name.find_first_not_of('?', run);
    // A '?' after the end of the first run means a second run, which is refused: 'a?b?*1-2' fails.
    if (runEnd != std::string::npos && p.name.find('?', runEnd) != std::string::npos) return false;
    *out = p;
    return true;
}

std::string SequenceFileName(const std::string &name, uint64_t number) {
    std::string digits = std::to_string(number);
    size_t runStart = name.find('?');
    if (runStart == std::string::npos) return name;
    size_t runEnd = name.find_first_not_of('?', runStart);
    if (runEnd == std::string::npos) runEnd = name.size();
    size_t places = runEnd - runStart;
    std::string filled = digits.size() >= places ? digits : std::string(places - digits.size(), '0') + digits;
    return name.substr(0, runStart) + filled + name.substr(runEnd);
}
