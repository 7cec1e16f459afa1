// The price of a run block's sequence given only by where it repeats, for
// every form of the kernel alike: the bit count is a parameter, so that the
// form built for the processor's count instruction inlines it.
#pragma once

#include <cstdint>

#include "dsp/bit_scan64.h"
#include "dsp/run_cost_of_repeats.h"

// Bit k set where bits k .. k + 15 are all set.
inline uint64_t SixteenSetFrom(uint64_t bits) {
    bits &= bits >> 1;
    bits &= bits >> 2;
    bits &= bits >> 4;
    return bits & bits >> 8;
}

// The cut run by run, for sequences with a fill or literal stretch too long
// for one run.
inline int32_t RunCostOfLongRepeats(uint64_t repeats, const RunPrices &prices) {
    int runs = 0;
    int colors = 0;
    int i = 0;
    while (i < 63) {
        const uint64_t rest = repeats >> i;
        const bool fill = (rest & 1) != 0;
        // A fill takes element i and every following one that repeats (bit
        // 63 is clear, so the complement is not 0); a literal runs up to the
        // next element that starts a fill, or to the end (the bit put at the
        // end's place).
        const uint64_t stop = fill ? ~rest : (rest >> 1 | uint64_t{1} << (63 - i));
        int length = 1 + LowestSetBit(stop);
        length = length < kLongestRun ? length : kLongestRun;
        colors += fill ? 1 : length;
        ++runs;
        i += length;
    }
    if (i == 63) {
        ++colors;
    }
    return runs * (prices.perRun) + colors * prices.perColor;
}

// The price off the repeat bits with the bit count as a parameter, so that
// a form built for the processor's count instruction can inline it.
template <typename BitCount>
inline int32_t RunCostOfRepeatsWith(uint64_t repeats, const RunPrices &prices) {
    // Elements that fill runs take: each repeating one and the one after it.
    const uint64_t filled = repeats | repeats << 1;
    const uint64_t literal = ~filled;
    const uint64_t longLiteral = SixteenSetFrom(literal);
    if (SixteenSetFrom(repeats) != 0 || (longLiteral & longLiteral >> 1) != 0) {
        return RunCostOfLongRepeats(repeats, prices);
    }
    // No fill passes 16 elements and no literal stretch 16, so each is one
    // run: a fill run per stretch of repeats, a literal run per stretch of
    // other elements, except a last element alone after a fill, which is a
    // lone colour. Every element is a colour but the repeating ones.
    const uint64_t runStarts = (repeats & ~(repeats << 1)) | (literal & ~(literal << 1));
    const int lone = (literal >> 62) == 2 ? 1 : 0;
    const int runs = BitCount::Of(runStarts) - lone;
    const int colors = 64 - BitCount::Of(repeats);
    return runs * (prices.perRun) + colors * prices.perColor;
}
