/*
 * Scatters table's per-position codes onto symbols, so position k's code belongs to symbol map[k].
 */
#include "format/video/symbol_codes.h"

void BuildSymbolCodes(int table, const uint8_t map[kCodeSymbolCount], SymbolCodes *codes) {
    for (int k = 0; k < kCodeSymbolCount; ++k) {
        // A symbol appearing twice in map keeps the code of its later position.
        codes->length[map[k]] = kCodeLengths[table][k];
        codes->word[map[k]] = kCodeWords[table][k];
    }
}
