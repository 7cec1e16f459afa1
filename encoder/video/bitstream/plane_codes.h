// The code tables chosen for one plane, and the colour context that runs
// through the plane's colour chunks.
#pragma once

#include "encoder/video/bitstream/stream_statistics.h"
#include "format/bits/bit_writer.h"
#include "format/video/symbol_codes.h"

struct PlaneCodes {
    SymbolCodes blockTypes;
    SymbolCodes subBlockTypes;
    SymbolCodes colorHigh[kColorContexts];
    SymbolCodes colorLow;
    SymbolCodes patterns;
    SymbolCodes xOffsets;
    SymbolCodes yOffsets;
    SymbolCodes runs;
    int colorContext;  // 0 at the start of the second pass, kept across chunks
};

// Chooses and writes the 23 table headers in payload order (block types,
// sub-block types, colour high nibble of contexts 0..15, colour low nibble,
// patterns, x offsets, y offsets, runs) and resets the colour context.
void WritePlaneCodeTables(const StreamStatistics &statistics, BitWriter *writer, PlaneCodes *codes);

// A colour: the high-nibble code of the current context, then the
// low-nibble code; the context becomes the high nibble.
inline void PutColor(BitWriter *writer, PlaneCodes *codes, int color) {
    PutSymbol(writer, codes->colorHigh[codes->colorContext], color >> 4);
    PutSymbol(writer, codes->colorLow, color & 15);
    codes->colorContext = color >> 4;
}
