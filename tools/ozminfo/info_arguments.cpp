/*
 * Splits the command tail into words, skips /# words and turns each other word into a file name
 * with an optional offset.
 */
#include "tools/ozminfo/info_arguments.h"

#include "tools/common/command_tail_words.h"

namespace {
bool AllDigits(const std::string &text) {
    // At most 19 digits, so std::stoull always fits in 64 bits.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// No Windows name holds "|", so one followed by a number is the shell's offset.
InfoFile SplitOffset(const std::string &word) {
    size_t bar = word.rfind('|');
    // The last bar counts: "a|b|12" gives name "a|b" and offset 12, while "clip.exe|" or "x|y"
    // stay whole names with offset 0.
    if (bar == std::string::npos || !AllDigits(word.substr(bar + 1))) return InfoFile{word, 0};
    return InfoFile{word.substr(0, bar), std::stoull(word.substr(bar + 1))};
}
}  // namespace

std::vector<InfoFile> ParseInfoArguments(const std::string &commandTail) {
    std::vector<InfoFile> files;
    for (const std::string &word : SplitCommandTail(commandTail)) {
        if (word.size() >= 2 && word[0] == '/' && word[1] == '#') continue;
        files.push_back(SplitOffset(word));
    }
    return files;
}
