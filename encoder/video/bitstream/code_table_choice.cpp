/*
 * Prices every code table against a 16-symbol histogram, picks the cheapest with its symbol map,
 * writes the map header and builds the codes from that same choice. For tables above 0 both map
 * descriptions are searched: explicit lists of 1 to 8 symbols and merges over every stage depth,
 * each keeping its cheapest variant. The histogram is ranked once per pricing, so both
 * descriptions aim short codes at frequent symbols.
 */
#include "encoder/video/bitstream/code_table_choice.h"

#include <cstring>

#include "format/video/symbol_map_merge.h"

namespace {

constexpr int kMaxListLast = 7;

// Symbols by count, largest first; equal counts keep ascending symbol order.
void RankOrder(const uint32_t histogram[kCodeSymbolCount], uint8_t order[kCodeSymbolCount]) {
    // Insertion sort by count; the strict < stops a symbol behind any earlier one with an equal
    // count, so counts 3, 5, 5, 1 rank as symbols 1, 2, 0, 3.
    for (int s = 0; s < kCodeSymbolCount; ++s) {
        int at = s;
        while (at > 0 && histogram[order[at - 1]] < histogram[s]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = static_cast<uint8_t>(s);
    }
}

uint64_t DataCost(int table, const uint8_t map[kCodeSymbolCount], const uint32_t histogram[kCodeSymbolCount]) {
    uint64_t cost = 0;
    for (int k = 0; k < kCodeSymbolCount; ++k) {
        // Code position k carries length kCodeLengths[table][k] and symbol map[k], so each value
        // of that symbol costs that many bits.
        cost += uint64_t{kCodeLengths[table][k]} * histogram[map[k]];
    }
    return cost;
}

// The first last + 1 ranked symbols, then all others ascending.
void ExplicitMap(const uint8_t rank[kCodeSymbolCount], int last, uint8_t map[kCodeSymbolCount]) {
    bool listed[kCodeSymbolCount] = {};
    int k = 0;
    // With last 1 and rank 5, 2, ... the map becomes 5, 2, 0, 1, 3, 4, 6 and so on.
    for (; k <= last; ++k) {
        map[k] = rank[k];
        listed[rank[k]] = true;
    }
    for (int s = 0; s < kCodeSymbolCount; ++s) {
        if (!listed[s]) {
            map[k++] = static_cast<uint8_t>(s);
        }
    }
}

void BestExplicit(int table, const uint8_t rank[kCodeSymbolCount], const uint32_t histogram[kCodeSymbolCount],
                  CodeTableChoice *best) {
    for (int last = 0; last <= kMaxListLast; ++last) {
        uint8_t map[kCodeSymbolCount];
        ExplicitMap(rank, last, map);
        // 7 + 4 * last is the header estimate; last 0 seeds the best, and a longer list must be
        // strictly cheaper to replace it.
        const uint64_t cost = 7 + 4 * uint64_t(last) + DataCost(table, map, histogram);
        if (last == 0 || cost < best->cost) {
            best->cost = cost;
            best->listLast = last;
            memcpy(best->map, map, sizeof map);
        }
    }
    best->description = MAP_EXPLICIT;
}

void BestMerge(int table, const uint8_t rank[kCodeSymbolCount], const uint32_t histogram[kCodeSymbolCount],
               CodeTableChoice *best) {
    uint8_t key[kCodeSymbolCount];
    for (int k = 0; k < kCodeSymbolCount; ++k) {
        // key gives each symbol the code length at its rank position, so the merge comparisons
        // favour the symbol meant to get the shorter code.
        key[rank[k]] = kCodeLengths[table][k];
    }
    uint8_t order[kCodeSymbolCount];
    for (int s = 0; s < kCodeSymbolCount; ++s) {
        order[s] = static_cast<uint8_t>(s);
    }
    uint8_t bits[kMaxMergeBits];
    int bitCount = 0;
    for (int depth = 0; depth < kMergeStageCount; ++depth) {
        uint8_t merged[kCodeSymbolCount];
        // bits grows across stages, so depth D's price counts the comparison bits of stages 0
        // through D, as the header sends them.
        MergeSymbolStage(order, merged, depth, [&](int first, int second, int firstLeft, int secondLeft) {
            const bool takeSecond = key[second] < key[first] || (key[second] == key[first] && secondLeft < firstLeft);
            bits[bitCount++] = takeSecond ? 1 : 0;
            return takeSecond;
        });
        memcpy(order, merged, sizeof order);
        const uint64_t cost = uint64_t(bitCount) + 2 + DataCost(table, order, histogram);
        if (depth == 0 || cost < best->cost) {
            best->cost = cost;
            best->mergeDepth = depth;
            best->mergeBitCount = bitCount;
            // The whole array is copied; only the first mergeBitCount entries are written out.
            memcpy(best->mergeBits, bits, sizeof bits);
            memcpy(best->map, order, sizeof order);
        }
    }
    best->description = MAP_MERGE;
}

}  // namespace

CodeTableChoice PriceMapDescription(int table, MapDescription description, const uint32_t histogram[kCodeSymbolCount]) {
    uint8_t rank[kCodeSymbolCount];
    RankOrder(histogram, rank);
    CodeTableChoice choice{};
    choice.table = table;
    if (description == MAP_EXPLICIT) {
        BestExplicit(table, rank, histogram, &choice);
    } else {
        BestMerge(table, rank, histogram, &choice);
    }
    return choice;
}

CodeTableChoice PriceCodeTable(int table, const uint32_t histogram[kCodeSymbolCount]) {
    // Table 0 has no map header and is priced at 4 bits per value whatever the histogram.
    if (table == 0) {
        CodeTableChoice identity{};
        identity.description = MAP_IDENTITY;
        for (int s = 0; s < kCodeSymbolCount; ++s) {
            identity.map[s] = static_cast<uint8_t>(s);
            identity.cost += 4 * uint64_t{histogram[s]};
        }
        return identity;
    }
    const CodeTableChoice merge = PriceMapDescription(table, MAP_MERGE, histogram);
    const CodeTableChoice list = PriceMapDescription(table, MAP_EXPLICIT, histogram);
    // The list must be strictly cheaper to be taken.
    return list.cost < merge.cost ? list : merge;
}

CodeTableChoice PlanCodeTable(const uint32_t histogram[kCodeSymbolCount]) {
    CodeTableChoice best = PriceCodeTable(0, histogram);
    for (int table = 1; table < kCodeTableCount; ++table) {
        const CodeTableChoice candidate = PriceCodeTable(table, histogram);
        if (candidate.cost < best.cost) {
            best = candidate;
        }
    }
    return best;
}

void WriteCodeTableHeader(const CodeTableChoice &choice, BitWriter *writer) {
    // For table 0 only these 4 bits go out, since its description is MAP_IDENTITY and neither
    // branch runs.
    PutBits(writer, static_cast<uint32_t>(choice.table), 4);
    if (choice.description == MAP_EXPLICIT) {
        PutBit(writer, 1);
        PutBits(writer, static_cast<uint32_t>(choice.listLast), 3);
        for (int k = 0; k <= choice.listLast; ++k) {
            PutBits(writer, choice.map[k], 4);
        }
    } else if (choice.description == MAP_MERGE) {
        PutBit(writer, 0);
        PutBits(writer, static_cast<uint32_t>(choice.mergeDepth), 2);
        for (int i = 0; i < choice.mergeBitCount; ++i) {
            PutBit(writer, choice.mergeBits[i]);
        }
    }
}

void ChooseCodeTable(const uint32_t histogram[kCodeSymbolCount], BitWriter *writer, SymbolCodes *codes) {
    const CodeTableChoice choice = PlanCodeTable(histogram);
    // The header and the codes come from one choice, so the codes match the map the header
    // describes.
    WriteCodeTableHeader(choice, writer);
    BuildSymbolCodes(choice.table, choice.map, codes);
}
