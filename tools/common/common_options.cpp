/*
 * Sorts argv words: shared options go to CommonOptions, a long option outside the tool's own list
 * is refused, and every other word is kept in order.
 */
#include "tools/common/common_options.h"

#include <algorithm>

namespace {
bool IsHelp(const std::string &word) { return word == "--help" || word == "-h" || word == "-?" || word == "/?"; }

bool Owns(const std::vector<std::string> &own, const std::string &word) {
    return std::find(own.begin(), own.end(), word) != own.end();
}

// A recognised common option recorded; false for any other word.
bool TakeCommon(const std::string &word, const ToolOptionSet &set, CommonOptions *o) {
    if (IsHelp(word)) return o->help = true;
    if (word == "--version") return o->version = true;
    // When the tool does not take them, --quiet and --progress fall through and are refused as
    // unknown long options unless own lists them.
    if (set.quiet && word == "--quiet") return o->quiet = true;
    if (set.progress && word == "--progress") return o->progress = true;
    return false;
}
}  // namespace

// "--" alone is too short to count, so it goes to the words.
bool IsLongOption(const std::string &word) { return word.size() > 2 && word[0] == '-' && word[1] == '-'; }

bool SplitCommandWords(int argc, const char *const *argv, const ToolOptionSet &set, CommandWords *out,
                       std::string *error) {
    *out = CommandWords{};
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (TakeCommon(word, set, &out->common)) continue;
        if (IsLongOption(word) && !Owns(set.own, word)) {
            *error = "unknown option " + word + ".";
            return false;
        }
        out->words.push_back(word);
    }
    return true;
}
