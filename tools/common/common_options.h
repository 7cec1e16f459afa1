// The long options every tool shares, beside the toolkit's slash switches:
// --help (also -h, -? and /?), --version and, where a tool has progress or
// summary lines, --quiet and --progress. A long option starts with "--",
// which no slash switch and no name the tools take can be mistaken for.
#pragma once

#include <string>
#include <vector>

struct CommonOptions {
    bool help = false;
    bool version = false;
    bool quiet = false;     // no progress and no summary lines; errors and notes stay
    bool progress = false;  // progress even when standard error is not a terminal
};

// What a tool takes beyond --help and --version.
struct ToolOptionSet {
    bool quiet = false;
    bool progress = false;
    std::vector<std::string> own;  // the tool's own long options, such as "--summary"
};

struct CommandWords {
    CommonOptions common;
    std::vector<std::string> words;  // everything else, in order: names, switches and the tool's own options
};

// Splits argv[1..]. False, with the sentence to show, for a long option the
// tool does not take.
bool SplitCommandWords(int argc, const char *const *argv, const ToolOptionSet &set, CommandWords *out,
                       std::string *error);

// "--" followed by a name: never a slash switch, a file we read or "-".
bool IsLongOption(const std::string &word);
