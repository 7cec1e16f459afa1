// Choice of a stream's code table and symbol map, and its header in the
// payload.
//
// For a 16-entry histogram every table is priced with its cheapest map
// description (an explicit list of the most frequent symbols, or a merge
// description that can give every symbol the length of its rank) and the
// cheapest table wins, the lower index on ties. Header prices used for the
// comparison are one bit below what is written (the explicit list's 8 + 4L
// bits count as 7 + 4L, the merge's 3 + bits as 2 + bits) and the 4-bit table
// index is never counted; these prices decide the bit stream, so they are
// kept exactly.
//
// Header: 4 bits table index; nothing more for table 0 (identity map);
// otherwise bit 1, 3 bits L and L + 1 symbols of 4 bits (those first, the
// rest ascending), or bit 0, 2 bits D and the comparison bits of merge
// stages 0..D (see symbol_map_merge.h).
#pragma once

#include <cstdint>

#include "format/bits/bit_writer.h"
#include "format/video/code_tables.h"
#include "format/video/symbol_codes.h"

enum MapDescription : int {
    MAP_IDENTITY = 0,  // table 0
    MAP_EXPLICIT = 1,
    MAP_MERGE = 2,
};

// Comparisons of the four merge stages: at most 8 + 12 + 14 + 15.
constexpr int kMaxMergeBits = 49;

struct CodeTableChoice {
    int table;
    uint64_t cost;  // the comparison price: data bits plus the header estimate
    MapDescription description;
    int listLast;    // MAP_EXPLICIT: L, the list holds L + 1 symbols
    int mergeDepth;  // MAP_MERGE: D, stages 0..D are described
    int mergeBitCount;
    uint8_t mergeBits[kMaxMergeBits];
    uint8_t map[kCodeSymbolCount];  // symbol coded at each code position
};

// The cheapest table and map for histogram (counts per symbol value).
CodeTableChoice PlanCodeTable(const uint32_t histogram[kCodeSymbolCount]);

// Table table's price with the cheaper of its two map descriptions (table 0:
// the identity), as PlanCodeTable compares them.
CodeTableChoice PriceCodeTable(int table, const uint32_t histogram[kCodeSymbolCount]);

// Table table (1..15) with the cheapest map of one description.
CodeTableChoice PriceMapDescription(int table, MapDescription description, const uint32_t histogram[kCodeSymbolCount]);

void WriteCodeTableHeader(const CodeTableChoice &choice, BitWriter *writer);

// Plans, writes the header and yields the per-symbol codes.
void ChooseCodeTable(const uint32_t histogram[kCodeSymbolCount], BitWriter *writer, SymbolCodes *codes);
