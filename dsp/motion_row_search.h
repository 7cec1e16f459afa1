// One row of a block's motion search: the offsets dx = dxMin .. dxMax at one
// vertical offset, visited from dx = 0 up to dxMax, then from dxMin up to -1.
//
// The plain form measures only offsets whose row-sum bound (row_sum_bound.h)
// is below the best SAD so far, with SADs abandoned once they pass it. With
// the multiple-SAD instruction of SSE4.1 (two block rows at once with AVX2)
// measuring every offset of the row costs less than the few hundred bounded
// SADs, and those forms do so. Both find the same offset.
#pragma once

#include <cstddef>
#include <cstdint>

struct MotionRow {
    const uint8_t *block;           // the source block
    ptrdiff_t stride;               // of the source plane, the reference and its row sums
    const uint8_t *reference;       // the reference block at offset dxMin
    const uint8_t *referenceEnd;    // the end of the reference plane: no form reads from there on
    const uint16_t *blockRowSums;   // the block's 8 row sums
    const uint16_t *windowRowSums;  // the reference's row sums at offset dxMin, 32 readable on
                                    // each of 8 rows; null: no bounds, every offset is measured
    int count;                      // offsets in the row, 1..32
    int zeroAt;                     // index of dx = 0, where the visit starts
};

// The offsets of the row whose SAD is below *bestSad: if there are any,
// *bestSad becomes the smallest and the index of the first offset with it,
// in visiting order, is returned; otherwise -1. A SAD of 0 cannot be beaten,
// so the plain form stops at the first.
int SearchMotionRowPlain(const MotionRow &row, uint32_t *bestSad);
