#pragma once
// What the options dialogs keep in memory while the program runs, beyond the
// SwitchStrings of the settings: the compressor's hint text and the
// converter's output type choice are never saved.
#include <string>

struct OptionsMemory {
    std::string compressorHint;
    int converterOutputChoice = 0;  // 0 "Default", 1 to 10 the items of "Output type..."
};

OptionsMemory &ProgramOptionsMemory();
