/*
 * Finds the window named by a /#N switch. ParseToolWindowSwitch reads one word, and
 * ToolWindowOfCommandLine applies it to each argument in turn.
 */
#include "tools/common/tool_window.h"

#include <cctype>

namespace {
constexpr uint64_t kLowestSignedHandle = uint64_t{1} << 31;  // the magnitude of -2147483648

bool ParseDecimal(const std::string &digits, uint64_t highest, uint64_t *value) {
    // An empty string fails, and so does anything longer than 20 digits, the length of UINT64_MAX;
    // signs and spaces fail as non-digits.
    if (digits.empty() || digits.size() > 20) return false;
    uint64_t v = 0;
    for (char c : digits) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Refuses a digit that would take v past highest. With highest 2147483648 and v 214748364,
        // digit 8 passes (2147483640 / 10 = 214748364), while 9 fails (2147483639 / 10 =
        // 214748363).
        if (v > (highest - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}
}  // namespace

bool ParseToolWindowSwitch(const std::string &word, uintptr_t *window) {
    if (word.size() < 3 || word[0] != '/' || word[1] != '#') return false;
    bool negative = word[2] == '-';
    uint64_t magnitude = 0;
    if (!ParseDecimal(word.substr(negative ? 3 : 2), negative ? kLowestSignedHandle : UINTPTR_MAX, &magnitude))
        return false;
    *window = negative ? static_cast<uintptr_t>(-static_cast<int64_t>(magnitude)) : static_cast<uintptr_t>(magnitude);
    return true;
}

uintptr_t ToolWindowOfCommandLine(int argc, const char *const *argv) {
    uintptr_t window = 0;
    for (int i = 1; i < argc; ++i) {
        uintptr_t named = 0;
        // A later switch replaces an earlier one; words that fail to parse leave window as it is.
        if (ParseToolWindowSwitch(argv[i], &named)) window = named;
    }
    return window;
}
