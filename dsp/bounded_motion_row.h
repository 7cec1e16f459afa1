// The bounded search of a motion row (motion_row_search.h), written once for
// the row-sum bound and bounded SAD of a level, which it inlines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/motion_row_search.h"

using RowSumBoundsKernel = uint32_t (*)(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride,
                                        int groups, uint32_t limit, uint16_t *bounds);
using BoundedSadKernel = uint32_t (*)(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB,
                                      uint32_t bound);

// Tries the offsets whose bits are set in candidates, lowest first. An
// offset whose bound already reaches the best SAD cannot be better and is
// not measured. Returns the index of the last improvement, or found.
template <BoundedSadKernel sadBounded>
inline int TryMotionCandidates(const MotionRow &row, const uint16_t bounds[32], uint32_t candidates, uint32_t *bestSad,
                               int found) {
    for (; candidates != 0 && *bestSad != 0; candidates &= candidates - 1) {
        const int i = __builtin_ctz(candidates);
        if (bounds[i] >= *bestSad) {
            continue;
        }
        const uint32_t sad = sadBounded(row.block, row.stride, row.reference + i, row.stride, *bestSad);
        if (sad < *bestSad) {
            *bestSad = sad;
            found = i;
        }
    }
    return found;
}

// Offsets whose bound reaches the best SAD at the start of the row are
// dropped at once; the others are checked again as the best falls.
template <RowSumBoundsKernel rowSumBounds, BoundedSadKernel sadBounded>
inline int SearchMotionRowBounded(const MotionRow &row, uint32_t *bestSad) {
    uint16_t bounds[32] = {};
    const uint32_t inRange = row.count == 32 ? ~0u : (1u << row.count) - 1;
    uint32_t candidates = inRange;
    if (row.windowRowSums != nullptr) {
        candidates &=
            rowSumBounds(row.blockRowSums, row.windowRowSums, row.stride, (row.count + 7) / 8, *bestSad, bounds);
    }
    const uint32_t fromZero = inRange >> row.zeroAt << row.zeroAt;
    const int found = TryMotionCandidates<sadBounded>(row, bounds, candidates & fromZero, bestSad, -1);
    return TryMotionCandidates<sadBounded>(row, bounds, candidates & ~fromZero, bestSad, found);
}
