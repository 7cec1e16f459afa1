// Decoding of the value streams' prefix codes: one lookup of the next 7 bits
// (the longest code) gives the symbol and its length.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/bit_reader.h"
#include "encoder/video/bitstream/code_tables.h"
#include "encoder/video/bitstream/symbol_codes.h"

struct PrefixDecodeTable {
    uint8_t symbol[1 << kLongestCode];
    uint8_t length[1 << kLongestCode];
};

// codes must be a complete prefix code (as every table and map yields).
void BuildPrefixDecodeTable(const SymbolCodes &codes, PrefixDecodeTable *table);

inline int DecodeSymbol(BitReader *reader, const PrefixDecodeTable &table)
{
    // Look ahead without consuming; GetBits below then takes the code's bits
    // from the buffer and keeps the position and overrun flag exact.
    if (reader->count < kLongestCode) {
        reader->buffer |= static_cast<uint64_t>(BitReaderFetchWord(reader)) << reader->count;
        reader->count += 32;
    }
    const uint32_t next = static_cast<uint32_t>(reader->buffer) & ((1u << kLongestCode) - 1);
    GetBits(reader, table.length[next]);
    return table.symbol[next];
}
