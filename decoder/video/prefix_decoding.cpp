/*
 * Builds the 7-bit lookup tables DecodeSymbol indexes, either from a set of codes or, for plane
 * headers, by renaming the symbols of a per-code-table position table that is built once, on first
 * use.
 */
#include "decoder/video/prefix_decoding.h"

#include <cstring>

#include "dsp/dsp_kernels.h"

namespace {

// Decoding by code position: what a plane's table holds before its map
// names the symbols.
struct PositionDecodeTables {
    PrefixDecodeTable table[kCodeTableCount];
};

PositionDecodeTables MakePositionDecodeTables() {
    PositionDecodeTables tables;
    for (int t = 0; t < kCodeTableCount; ++t) {
        SymbolCodes byPosition;
        for (int k = 0; k < kCodeSymbolCount; ++k) {
            byPosition.length[k] = kCodeLengths[t][k];
            byPosition.word[k] = kCodeWords[t][k];
        }
        BuildPrefixDecodeTable(byPosition, &tables.table[t]);
    }
    return tables;
}

const PositionDecodeTables &PositionTables() {
    static const PositionDecodeTables kTables = MakePositionDecodeTables();
    return kTables;
}

}  // namespace

void BuildPrefixDecodeTable(const SymbolCodes &codes, PrefixDecodeTable *table) {
    for (int symbol = 0; symbol < kCodeSymbolCount; ++symbol) {
        const int length = codes.length[symbol];
        // A code of length L fills every index whose low L bits equal its word, which is 2^(7-L)
        // entries; e.g. word 01 of length 2 fills 1, 5, 9 and so on up to 125.
        for (uint32_t rest = 0; rest < (1u << (kLongestCode - length)); ++rest) {
            const uint32_t index = codes.word[symbol] | rest << length;
            table->symbol[index] = static_cast<uint8_t>(symbol);
            table->length[index] = static_cast<uint8_t>(length);
        }
    }
}

void BuildPrefixDecodeTableFromMap(int table, const uint8_t map[kCodeSymbolCount], PrefixDecodeTable *out) {
    const PrefixDecodeTable &positions = PositionTables().table[table];
    // Lengths stay as they are by position; only the symbol at each entry is renamed through map.
    memcpy(out->length, positions.length, sizeof out->length);
    Dsp().translateBytes(map, positions.symbol, out->symbol);
}
