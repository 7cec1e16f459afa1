/*
 * Parses slash switches from a command-line text. FindSwitch finds "/" plus the letter, only at
 * the text start or after a blank, and returns the offset of the value. The public functions read
 * that value as a flag, an integer, a string or a decimal fraction, or give the caller's default
 * when the switch is absent. GetSwitchStr alone changes the text: it removes the switch, so later
 * searches no longer find it.
 */
#include "shell/util/switches.h"

#include "shell/util/text.h"

namespace {

constexpr size_t kMaxSwitchValue = 255;

// Position of the switch's value (just after the letter), or npos.
size_t FindSwitch(const std::string &text, char letter) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // Needing a blank before the slash means a "/" inside a value such as "a/b" never starts a
        // switch; the loop bound leaves room for the letter.
        bool atStart = i == 0 || IsBlank(text[i - 1]);
        if (atStart && text[i] == '/' && FoldAscii(text[i + 1]) == FoldAscii(letter)) return i + 2;
    }
    return std::string::npos;
}

size_t ValueEnd(const std::string &text, size_t value) {
    size_t end = value;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return end;
}

}  // namespace

bool GetSwitch(const std::string &text, char letter) { return FindSwitch(text, letter) != std::string::npos; }

int GetSwitchNum(const std::string &text, char letter, int fallback) {
    size_t at = FindSwitch(text, letter);
    if (at == std::string::npos) return fallback;
    bool negative = at < text.size() && text[at] == '-';
    if (negative || (at < text.size() && text[at] == '+')) ++at;
    long long value = 0;
    // Saturate instead of overflowing on absurd saved values.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Digits are taken only while value is below 2147483647, and the last step may overshoot.
        // "/d9999999999" grows to 9999999999, stops, and is clamped below to 2147483647; with "-"
        // it gives -2147483647.
        if (value < 2147483647LL) value = value * 10 + (text[at] - '0');
    }
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(negative ? -value : value);
}

void GetSwitchStr(std::string *text, char letter, std::string *out, const char *fallback) {
    size_t at = FindSwitch(*text, letter);
    if (at == std::string::npos) {
        *out = fallback;
        return;
    }
    size_t end = ValueEnd(*text, at);
    *out = text->substr(at, end - at);
    LimitLength(out, kMaxSwitchValue);
    // begin steps back over "/" and the letter, and over one blank before them. For " /oout.avi
    // /x" the value starts at 3 and ends at 10; begin goes to 0, and erasing leaves " /x". The
    // whole value is erased even when out was cut to 255.
    size_t begin = at - 2;
    if (begin > 0 && IsBlank((*text)[begin - 1])) --begin;
    text->erase(begin, end - begin);
}

void GetSwitchFractional(const std::string &text, char letter, int *num, int *den, int fallbackNum, int fallbackDen) {
    size_t at = FindSwitch(text, letter);
    if (at == std::string::npos) {
        *num = fallbackNum;
        *den = fallbackDen;
        return;
    }
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    long long whole = 0, scale = 1;
    bool fraction = false;
    // Nine significant digits keep num within 32 bits.
    for (int digits = 0; at < text.size() && digits < 9; ++at) {
        char c = text[at];
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            whole = whole * 10 + (c - '0');
            ++digits;
            if (fraction) scale *= 10;
        } else {
            break;
        }
    }
    *num = static_cast<int>(negative ? -whole : whole);
    *den = static_cast<int>(scale);
}
