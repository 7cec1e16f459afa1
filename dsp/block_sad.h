// Sums of absolute differences (SAD) of 8x8 blocks: the error measure of the
// analysis. Every block argument points at the top-left sample with its row
// stride (8 for a 64-byte block buffer). Results are at most 64 * 255 = 16320.
// The plain forms; callers reach the fastest through Dsp().
#pragma once

#include <cstddef>
#include <cstdint>

// SAD of the blocks at a and b.
uint32_t Sad8x8Plain(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB);

// SAD of the blocks at a and b, summed row by row and abandoned as soon as
// the running sum exceeds bound: the result is the exact SAD when it is at
// most bound, and otherwise the partial sum of the rows up to the first
// that passes it (every form returns that same partial sum). For motion
// search, where only offsets better than the best so far matter.
uint32_t Sad8x8BoundedPlain(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, uint32_t bound);

// SAD of the block at a against a block filled with value.
uint32_t Sad8x8ValuePlain(const uint8_t *a, ptrdiff_t stride, uint8_t value);
