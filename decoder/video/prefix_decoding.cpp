#include "decoder/video/prefix_decoding.h"

void BuildPrefixDecodeTable(const SymbolCodes &codes, PrefixDecodeTable *table) {
    for (int symbol = 0; symbol < kCodeSymbolCount; ++symbol) {
        const int length = codes.length[symbol];
        for (uint32_t rest = 0; rest < (1u << (kLongestCode - length)); ++rest) {
            const uint32_t index = codes.word[symbol] | rest << length;
            table->symbol[index] = static_cast<uint8_t>(symbol);
            table->length[index] = static_cast<uint8_t>(length);
        }
    }
}
