#pragma once
// The output file types the save dialogs offer, indexed 0 to 15.
#include <string>

struct OutputType {
    const char *description;  // null for the last type, which has no filter
    const char *pattern;
    const char *extension;
};

constexpr int kOutputTypeCount = 16;
extern const OutputType kOutputTypes[kOutputTypeCount];

// The type's save-dialog filter: its own pair, then "All files (*.*)", each
// text zero-terminated, the list ending with an empty text.
std::string OutputTypeFilter(int type);
// The proposed output name of an input: the type's extension, no "?", and never
// the input itself.
std::string DefaultOutputName(const std::string &name, int type);
