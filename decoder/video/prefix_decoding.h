// Decoding of the value streams' prefix codes: one lookup of the next 7 bits
// (the longest code) gives the symbol and its length.
#pragma once

#include <cstdint>

#include "decoder/video/bit_peeking.h"
#include "dsp/byte_translation.h"
#include "format/bits/bit_reader.h"
#include "format/video/code_tables.h"
#include "format/video/symbol_codes.h"

static_assert(1 << kLongestCode == kTranslatedBytes, "a table's symbols are renamed in one kernel call");

struct PrefixDecodeTable {
    uint8_t symbol[1 << kLongestCode];
    uint8_t length[1 << kLongestCode];
};

// codes must be a complete prefix code (as every table and map yields).
void BuildPrefixDecodeTable(const SymbolCodes &codes, PrefixDecodeTable *table);

// The same table for code table `table` under `map` (map[k] is the symbol
// coded at position k). A plane reads 28 headers, so the spread of each code
// over the 7-bit indices is done once per code table for the process, and a
// plane's table is only those positions renamed by its map.
void BuildPrefixDecodeTableFromMap(int table, const uint8_t map[kCodeSymbolCount], PrefixDecodeTable *out);

inline int DecodeSymbol(BitReader *reader, const PrefixDecodeTable &table) {
    FillBits(reader);
    const uint32_t next = PeekBits(reader, kLongestCode);
    SkipBits(reader, table.length[next]);
    return table.symbol[next];
}

// A magnitude followed, when it is not 0, by its sign bit: both come from
// one look at the next 8 bits.
inline int32_t DecodeSignedMagnitude(BitReader *reader, const PrefixDecodeTable &table) {
    FillBits(reader);
    const uint32_t next = PeekBits(reader, kLongestCode + 1);
    const uint32_t code = next & ((1u << kLongestCode) - 1);
    const int32_t magnitude = table.symbol[code];
    const int length = table.length[code];
    const int signBits = magnitude != 0 ? 1 : 0;
    const bool negative = (next >> length & static_cast<uint32_t>(signBits)) != 0;
    SkipBits(reader, length + signBits);
    return negative ? -magnitude : magnitude;
}
