// Per-symbol codes of one stream (or one colour table) after its table
// choice: the code of symbol value s is the low length[s] bits of word[s].
#pragma once

#include <cstdint>

#include "format/bits/bit_writer.h"
#include "format/video/code_tables.h"

struct SymbolCodes {
    uint8_t length[kCodeSymbolCount];
    uint8_t word[kCodeSymbolCount];
};

// symbol: 0..15.
inline void PutSymbol(BitWriter *writer, const SymbolCodes &codes, int symbol) {
    PutBits(writer, codes.word[symbol], codes.length[symbol]);
}

// The codes of table t under map (map[k] is the symbol coded at position k).
void BuildSymbolCodes(int table, const uint8_t map[kCodeSymbolCount], SymbolCodes *codes);
