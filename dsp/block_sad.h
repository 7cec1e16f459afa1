// Sums of absolute differences (SAD) of 8x8 blocks: the error measure of the
// analysis. Every block argument points at the top-left sample with its row
// stride (8 for a 64-byte block buffer). Results are at most 64 * 255 = 16320.
#pragma once

#include <cstddef>
#include <cstdint>

// SAD of the blocks at a and b.
uint32_t Sad8x8(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB);

// SAD of the blocks at a and b, summed row by row and abandoned as soon as
// the running sum exceeds bound: the result is the exact SAD when it is at
// most bound, and otherwise some partial sum above bound. For motion search,
// where only offsets better than the best so far matter.
uint32_t Sad8x8Bounded(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB,
                       uint32_t bound);

// SAD of the block at a against a block filled with value.
uint32_t Sad8x8Value(const uint8_t *a, ptrdiff_t stride, uint8_t value);

// The plain C++ forms of the three kernels. Where the compiler offers SSE2
// the kernels above use it; these stay as the reference the equivalence
// tests compare them with, and serve targets without it.
uint32_t Sad8x8Portable(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB);
uint32_t Sad8x8BoundedPortable(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB,
                               uint32_t bound);
uint32_t Sad8x8ValuePortable(const uint8_t *a, ptrdiff_t stride, uint8_t value);
