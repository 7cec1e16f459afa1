// libFuzzer target of sequence patterns: the shell's search for numbered
// files around a name and its filling of placeholders, and the tools' parsing
// of "name??.bmp*first-last". Byte 0 picks the number; the rest is the text.
// The fuzz folder holds a few numbered files for the search to find.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "shell/launch/sequence.h"
#include "tools/common/sequence_pattern.h"

namespace {
void MakeNumberedFiles() {
    static bool made = false;
    if (made) return;
    made = true;
    const char *names[] = {"f0001.bmp", "f0002.bmp", "f0003.bmp", "f0010.bmp", "x9.tga", "x10.tga", "x11.tga"};
    for (const char *n : names) WriteFuzzFile(FuzzFolder() + "/" + n, "", 0);
}

// Names stay inside the fuzz folder.
std::string InFolder(const std::string &text) {
    std::string name;
    for (char c : text)
        if (c != '/' && c != '\\' && c != ':' && c != '\0') name += c;
    return name.substr(0, 200);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    static FuzzShell fuzz;
    MakeNumberedFiles();
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    uint64_t number = uint64_t{data[0]} * 0x01010101u;
    FillPlaceholders(text, number);

    SequencePattern pattern;
    if (ParseSequencePattern(text, &pattern)) {
        if (pattern.first > pattern.last) abort();
        SequenceFileName(pattern.name, pattern.first);
        SequenceFileName(pattern.name, pattern.last);
    }
    SequenceFileName(text, number);

    std::string name = InFolder(text);
    SequenceRun run;
    if (FindSequence(fuzz.shell, name, &run) && run.first > run.last) abort();
    std::string remaining = name + " " + name;
    FindSequenceInList(fuzz.shell, name, &remaining, &run);
    fuzz.port = MemoryPort{};
    return 0;
}
