// SADs of one 8x8 block against a row of horizontally consecutive reference
// positions, 8 positions per step: with SSE4.1's multiple-SAD instruction the
// whole search area of a block costs less than the few hundred bounded SADs
// a search with lower bounds still measures, so the motion search measures
// every offset where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether MotionSadRow has a form this processor runs.
bool MotionSadRowAvailable();

// sads[i] = SAD of the block at block (row stride blockStride) against the
// reference block at reference + i (row stride referenceStride), for
// 0 <= i < count (1 <= count <= 32). Reads reference bytes only before
// referenceEnd (the end of the reference plane), and at most 15 bytes past
// the last block of each row. Returns the smallest of the sads. Call only
// where MotionSadRowAvailable().
uint32_t MotionSadRow(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference, ptrdiff_t referenceStride,
                      const uint8_t *referenceEnd, int count, uint16_t *sads);
