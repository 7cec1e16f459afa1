/*
 * Builds sliding 8-sample sums of reference rows, then SAD lower bounds with a mask of offsets
 * still worth measuring.
 */
#include "dsp/row_sum_bound.h"

void EightSampleSums(const uint8_t *row, int count, uint16_t *sums) {
    if (count <= 0) {
        return;
    }
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += row[i];
    }
    sums[0] = static_cast<uint16_t>(sum);
    // Each further sum adds the sample entering the window and drops the one leaving, so count
    // sums read count + 7 samples.
    for (int k = 1; k < count; ++k) {
        sum += row[k + 7] - row[k - 1];
        sums[k] = static_cast<uint16_t>(sum);
    }
}

uint32_t RowSumBoundsPlain(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride, int groups,
                           uint32_t limit, uint16_t *bounds) {
    uint32_t below = 0;
    for (int k = 0; k < 8 * groups; ++k) {
        int bound = 0;
        for (int r = 0; r < 8; ++r) {
            const int d = blockRowSums[r] - windowRowSums[r * stride + k];
            bound += d < 0 ? -d : d;
        }
        bounds[k] = static_cast<uint16_t>(bound);
        // With at most 4 groups k stays below 32, so the shift fits the 32-bit mask.
        below |= static_cast<uint32_t>(static_cast<uint32_t>(bound) < limit) << k;
    }
    return below;
}
