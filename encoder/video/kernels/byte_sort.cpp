/*
 * Sorts count bytes in ascending order by counting the occurrences of each value and writing every
 * value back that many times.
 */
#include "encoder/video/kernels/byte_sort.h"

#include <cstring>

void SortBytes(const uint8_t *values, int count, uint8_t *sorted)
{
    if (count <= 0) {
        return;
    }
    uint16_t occurrences[256];
    int low = values[0], high = values[0];
    for (int i = 1; i < count; ++i) {
        low = values[i] < low ? values[i] : low;
        high = values[i] > high ? values[i] : high;
    }
    // Only the counters in low..high are cleared and later read, so values 10..12 clear just
    // three.
    memset(occurrences + low, 0, sizeof occurrences[0] * static_cast<size_t>(high - low + 1));
    for (int i = 0; i < count; ++i) {
        ++occurrences[values[i]];
    }
    uint8_t *out = sorted;
    for (int v = low; v <= high; ++v) {
        memset(out, v, occurrences[v]);
        out += occurrences[v];
    }
}
