/*
 * Reads a code-table header, a 4-bit table index and a symbol map, and turns it into per-symbol
 * codes. Index 0 keeps the identity map and reads nothing more; for any other index, one bit picks
 * an explicit symbol list or staged merges.
 */
#include "decoder/video/code_table_header.h"

#include <cstring>

#include "format/video/symbol_map_merge.h"

namespace {

// The 3-bit field is the last listed position, so 1 to 8 symbols are listed and the rest follow in
// ascending order; e.g. listing 5 then 2 gives 5, 2, 0, 1, 3, 4, 6 and so on. A repeated symbol
// fails.
bool ReadExplicitMap(BitReader *reader, uint8_t map[kCodeSymbolCount]) {
    const int last = static_cast<int>(GetBits(reader, 3));
    bool listed[kCodeSymbolCount] = {};
    int k = 0;
    for (; k <= last; ++k) {
        const int symbol = static_cast<int>(GetBits(reader, 4));
        if (listed[symbol]) {
            return false;
        }
        listed[symbol] = true;
        map[k] = static_cast<uint8_t>(symbol);
    }
    for (int symbol = 0; symbol < kCodeSymbolCount; ++symbol) {
        if (!listed[symbol]) {
            map[k++] = static_cast<uint8_t>(symbol);
        }
    }
    return true;
}

void ReadMergeMap(BitReader *reader, uint8_t map[kCodeSymbolCount]) {
    const int depth = static_cast<int>(GetBits(reader, 2));
    // depth+1 stages run. Each answers the merge's decisions with one payload bit per decision,
    // and its result feeds the next stage.
    for (int stage = 0; stage <= depth; ++stage) {
        uint8_t merged[kCodeSymbolCount];
        MergeSymbolStage(map, merged, stage, [reader](int, int, int, int) { return GetBit(reader) != 0; });
        memcpy(map, merged, sizeof merged);
    }
}

}  // namespace

bool ReadCodeTableChoice(BitReader *reader, int *table, uint8_t map[kCodeSymbolCount]) {
    *table = static_cast<int>(GetBits(reader, 4));
    for (int symbol = 0; symbol < kCodeSymbolCount; ++symbol) {
        map[symbol] = static_cast<uint8_t>(symbol);
    }
    if (*table == 0) {
        return true;
    }
    if (GetBit(reader) != 0) {
        return ReadExplicitMap(reader, map);
    }
    ReadMergeMap(reader, map);
    return true;
}

bool ReadCodeTableHeader(BitReader *reader, SymbolCodes *codes) {
    int table = 0;
    uint8_t map[kCodeSymbolCount];
    if (!ReadCodeTableChoice(reader, &table, map)) {
        return false;
    }
    BuildSymbolCodes(table, map, codes);
    return true;
}
