// A lower bound of the SAD of 8x8 blocks from the sums of their rows: for
// any two blocks, the sum over rows of |row sum of one - row sum of the
// other| never exceeds their SAD. The motion search compares it with the
// best SAD so far and skips offsets that cannot win, so the search finds
// exactly the offset it would find without the bound, much sooner.
#pragma once

#include <cstddef>
#include <cstdint>

// sums[k] = row[k] + ... + row[k + 7] for 0 <= k < count.
void EightSampleSums(const uint8_t *row, int count, uint16_t *sums);

// For 8 consecutive window positions k = 0..7:
// bounds[k] = sum over r = 0..7 of |blockRowSums[r] - windowRowSums[r * stride + k]|.
// windowRowSums holds the row sums of 8-sample windows (EightSampleSums of
// each reference row); eight values must be readable on each of its rows.
void RowSumBounds8(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride,
                   uint16_t bounds[8]);

// The plain C++ form, the reference of the vector form above.
void RowSumBounds8Portable(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride,
                           uint16_t bounds[8]);
