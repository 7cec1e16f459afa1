// Positions of the lowest and highest set bit of a 64-bit mask, for the
// run analysis, which keeps piece starts and repeats as bit masks.
#pragma once

#include <cstdint>

// bits != 0.
inline int LowestSetBit(uint64_t bits)
{
#if defined(__GNUC__)
    return __builtin_ctzll(bits);
#else
    int at = 0;
    while ((bits & 1) == 0) {
        bits >>= 1;
        ++at;
    }
    return at;
#endif
}

// bits != 0.
inline int HighestSetBit(uint64_t bits)
{
#if defined(__GNUC__)
    return 63 - __builtin_clzll(bits);
#else
    int at = 0;
    while ((bits >>= 1) != 0) {
        ++at;
    }
    return at;
#endif
}
