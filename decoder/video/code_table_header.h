// Reading one code-table header of a plane payload (table index and symbol
// map) into the per-symbol codes it describes.
#pragma once

#include "format/bits/bit_reader.h"
#include "format/video/symbol_codes.h"

// False when the header is not a valid description (a symbol listed twice).
bool ReadCodeTableHeader(BitReader *reader, SymbolCodes *codes);

// The header as it stands in the payload: the table index (0..15) and the
// symbol of each code position. False as above.
bool ReadCodeTableChoice(BitReader *reader, int *table, uint8_t map[kCodeSymbolCount]);
