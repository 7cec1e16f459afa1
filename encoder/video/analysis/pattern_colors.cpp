#include "encoder/video/analysis/pattern_colors.h"

#include "encoder/video/bitstream/block_record.h"

#include <cstring>

namespace {

int Abs(int v) { return v < 0 ? -v : v; }

// Median of sorted[0..i] (i + 1 values; an even count takes the rounded-down
// mean of the middle two).
int LowMedian(const uint8_t sorted[64], int i) {
    const int m = i / 2;
    return i % 2 == 0 ? sorted[m] : (sorted[m] + sorted[m + 1]) / 2;
}

// Median of sorted[i..63] (64 - i values).
int HighMedian(const uint8_t sorted[64], int i) {
    const int m = i + (63 - i) / 2;
    return i % 2 == 1 ? sorted[m] : (sorted[m] + sorted[m + 1]) / 2;
}

// Prefix sums of the sorted values, sum of sorted[0..k) at k, and for every
// value from the smallest to the largest the count of samples up to it. The
// counts are laid 8 at a time; the room after the last value takes what the
// last store spills past it.
struct SortedTotals {
    int at[65];
    uint8_t countUpTo[256 + 8];
};

void InitSortedTotals(const uint8_t sorted[64], SortedTotals *t) {
    t->at[0] = 0;
    for (int j = 0; j < 64; ++j) {
        t->at[j + 1] = t->at[j] + sorted[j];
    }
    // Values from sorted[j - 1] up to below sorted[j] have j samples up to them.
    int v = sorted[0];
    for (int j = 1; j < 64; ++j) {
        const int end = sorted[j];
        if (v < end) {
            const uint64_t counts = 0x0101010101010101ull * static_cast<uint64_t>(j);
            for (int w = v; w < end; w += 8) {
                std::memcpy(t->countUpTo + w, &counts, 8);
            }
            v = end;
        }
    }
    t->countUpTo[v] = 64;
}

// Sum of |value - sorted[j]| over begin <= j < end: the values up to value
// and those above it each form one run of the sorted order. value is a
// median of sorted[begin..end), so it lies within the sorted range.
int Deviation(const SortedTotals &t, int begin, int end, int value) {
    int split = t.countUpTo[value];
    split = split < begin ? begin : split > end ? end : split;
    const int below = value * (split - begin) - (t.at[split] - t.at[begin]);
    const int above = (t.at[end] - t.at[split]) - value * (end - split);
    return below + above;
}

}  // namespace

bool FindPatternColors(const uint8_t sorted[64], PatternColors *colors) {
    int first = 1;
    while (first < 64 && sorted[first] == sorted[0]) {
        ++first;
    }
    if (first == 64) {
        return false;
    }
    SortedTotals totals;
    InitSortedTotals(sorted, &totals);
    int bestError = -1;
    PatternColors previous{-1, -1};
    // Each split after the first starts where the sorted value changes: past
    // the samples up to the value at the one before.
    for (int i = first; i < 64; i = totals.countUpTo[sorted[i]]) {
        const PatternColors split{LowMedian(sorted, i), HighMedian(sorted, i)};
        if (split.lo == previous.lo && split.hi == previous.hi) {
            continue;
        }
        previous = split;
        const int error = Deviation(totals, 0, i, split.lo) + Deviation(totals, i, 64, split.hi);
        if (bestError < 0 || error < bestError) {
            bestError = error;
            *colors = split;
            if (error == 0) {
                break;
            }
        }
    }
    return true;
}

void MapToPatternColors(const uint8_t block[64], PatternColors colors, uint8_t out[64]) {
    for (int i = 0; i < 64; ++i) {
        const bool nearerLo = Abs(colors.lo - block[i]) < Abs(colors.hi - block[i]);
        out[i] = static_cast<uint8_t>(nearerLo ? colors.lo : colors.hi);
    }
}

int AppendPatternCandidate(const uint8_t block[64], const uint8_t sorted[64], const PlaneCostModel &model,
                           const ErrorMeasure &measure, Candidate *list) {
    PatternColors colors;
    if (!FindPatternColors(sorted, &colors)) {
        return 0;
    }
    uint8_t mapped[64];
    MapToPatternColors(block, colors, mapped);
    list[0] = Candidate{model.patternCost + 2 * model.colorCost, MeasureError(measure, mapped),
                        static_cast<uint16_t>(colors.lo | colors.hi << 8), BLOCK_PATTERN};
    return 1;
}
