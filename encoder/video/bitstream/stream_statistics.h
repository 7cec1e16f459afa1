// Symbol histograms gathered in the first pass of a plane, from which every
// code table of the plane is chosen: one per table (17 for colours: the high
// nibble per context of the previous colour's high nibble, and the low
// nibble).
#pragma once

#include <cstdint>

#include "format/video/code_tables.h"
#include "format/video/repetition_coding.h"

struct StreamStatistics {
    uint32_t blockTypes[kCodeSymbolCount];
    uint32_t subBlockTypes[kCodeSymbolCount];
    RepetitionCounter blockTypeRepeats;
    RepetitionCounter subBlockTypeRepeats;
    uint32_t colorHigh[kColorContexts][kCodeSymbolCount];
    uint32_t colorLow[kCodeSymbolCount];
    int colorContext;  // high nibble of the previous colour, 0 at plane start
    uint32_t patterns[kCodeSymbolCount];
    uint32_t xOffsets[kCodeSymbolCount];  // magnitudes
    uint32_t yOffsets[kCodeSymbolCount];
    uint32_t runs[kCodeSymbolCount];
};

inline void CountColor(StreamStatistics *statistics, int color) {
    ++statistics->colorHigh[statistics->colorContext][color >> 4];
    ++statistics->colorLow[color & 15];
    statistics->colorContext = color >> 4;
}

inline void CountPatternByte(StreamStatistics *statistics, int pattern) {
    ++statistics->patterns[pattern & 15];
    ++statistics->patterns[pattern >> 4];
}

inline int OffsetMagnitude(int offset) { return offset < 0 ? -offset : offset; }
