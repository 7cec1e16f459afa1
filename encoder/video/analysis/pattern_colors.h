// The two colours of a pattern block: the split of a block's sorted values
// into a low and a high part whose medians represent them best.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/bitstream/plane_cost_model.h"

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

// The BLOCK_PATTERN candidate of block (an 8x8 block, or the half-resolution
// image of an area) whose values sorted ascending are sorted: cost = the
// pattern bytes and two colours, error by measure. Appends at most one
// candidate (none for a flat block) and returns the number appended.
int AppendPatternCandidate(const uint8_t block[64], const uint8_t sorted[64], const PlaneCostModel &model,
                           const ErrorMeasure &measure, Candidate *list);
