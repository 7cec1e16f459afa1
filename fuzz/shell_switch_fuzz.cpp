// libFuzzer target of the shell's text parsing: slash switches and their
// values, NameLists, quoted names and the pieces of file names. Byte 0 picks
// a switch letter; the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/launch/name_list.h"
#include "shell/launch/sequence.h"
#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

namespace {
void ParseSwitches(const std::string &text, char letter) {
    GetSwitch(text, letter);
    GetSwitchNum(text, letter, -7);
    int num = 0, den = 0;
    GetSwitchFractional(text, letter, &num, &den, 1, 1);
    if (den == 0 && GetSwitch(text, letter)) abort();  // a fraction never has a zero denominator
    std::string rest = text, value;
    GetSwitchStr(&rest, letter, &value, "none");
    if (rest.size() > text.size() || value.size() > 255 + 4) abort();
}

void ParseNames(const std::string &text) {
    std::string name;
    size_t names = 0;
    for (const char *p = TakeNextName(text.c_str(), &name); p && names < text.size() + 1; p = TakeNextName(p, &name))
        ++names;
    if (names > text.size()) abort();  // every name takes at least one character
    CountNames(text.c_str(), 1000);
    std::string quoted, list = text;
    for (size_t i = 0; i <= text.size(); ++i) {
        GetAndRemoveFirstQuoted(&quoted, &list);
        if (quoted.empty()) break;
    }
    StripMarkedNumbers(text, kSequenceMark);
    size_t half = text.size() / 2;
    MakeRelative(text.substr(0, half), text.substr(half));
    ExpandFileName(text, "C:\\Work\\");
    for (int pieces = 0; pieces < 16; ++pieces) GetFilePieces(text, pieces & 1, pieces & 2, pieces & 4, pieces & 8);
    ReplaceExtension(text, "qvx");
    InsertNewPrefix(text);
    std::string trimmed = text;
    Trim(&trimmed);
    IsListFileName(text.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    ParseSwitches(text, static_cast<char>(data[0]));
    ParseNames(text);
    return 0;
}
