// The two colours of a pattern block: the split of a block's sorted values
// into a low and a high part whose medians represent them best.
#pragma once

#include <cstdint>

struct PatternColors {
    int lo;
    int hi;
};

// sorted: the block's 64 values in ascending order. Returns false for a flat
// block, which has no pattern candidate. Every split where the sorted value
// changes is tried; the first with the smallest summed distance of the two
// parts to their medians wins, and an exact split ends the search.
bool FindPatternColors(const uint8_t sorted[64], PatternColors *colors);

// What a pattern block reconstructs: each sample becomes the nearer colour,
// and a sample halfway between them becomes hi.
void MapToPatternColors(const uint8_t block[64], PatternColors colors, uint8_t out[64]);
