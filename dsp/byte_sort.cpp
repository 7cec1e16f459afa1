#include "dsp/byte_sort.h"

#include <cstring>

void SortBytes(const uint8_t *values, int count, uint8_t *sorted) {
    if (count <= 0) {
        return;
    }
    uint16_t occurrences[256];
    int low = values[0], high = values[0];
    for (int i = 1; i < count; ++i) {
        low = values[i] < low ? values[i] : low;
        high = values[i] > high ? values[i] : high;
    }
    memset(occurrences + low, 0, sizeof occurrences[0] * static_cast<size_t>(high - low + 1));
    for (int i = 0; i < count; ++i) {
        ++occurrences[values[i]];
    }
    // Each value goes out in 8-byte stores that may run past its copies (the
    // next value overwrites them), into a buffer with room for the last ones.
    uint8_t padded[kMaxSortedBytes + 8];
    uint8_t *out = padded;
    for (int v = low; v <= high; ++v) {
        const uint64_t copies = 0x0101010101010101ull * static_cast<uint64_t>(v);
        uint8_t *const end = out + occurrences[v];
        for (; out < end; out += 8) {
            memcpy(out, &copies, 8);
        }
        out = end;
    }
    memcpy(sorted, padded, static_cast<size_t>(count));
}
