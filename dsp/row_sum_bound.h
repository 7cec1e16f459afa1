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

// For window positions k = 0 .. 8 * groups - 1 (groups of 8, at most 4):
// bounds[k] = sum over r = 0..7 of |blockRowSums[r] - windowRowSums[r * stride + k]|.
// windowRowSums holds the row sums of 8-sample windows (EightSampleSums of
// each reference row); 8 * groups values must be readable on each of its
// rows. Returns a mask with bit k set where bounds[k] < limit: the positions
// that may still beat a best SAD of limit.
uint32_t RowSumBoundsPlain(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride, int groups,
                           uint32_t limit, uint16_t *bounds);
