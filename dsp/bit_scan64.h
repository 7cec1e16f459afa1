// Positions of the lowest and highest set bit of a 64-bit mask, and the
// count of set bits, for the run analysis, which keeps piece starts and
// repeats as bit masks.
#pragma once

#include <cstdint>

// bits != 0.
inline int LowestSetBit(uint64_t bits) {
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
inline int HighestSetBit(uint64_t bits) {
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

inline int SetBitCount(uint64_t bits) {
#if defined(__GNUC__) && defined(__POPCNT__)
    return __builtin_popcountll(bits);
#else
    // Without the instruction the builtin is a library call; sums of
    // neighbouring 2, 4 and 8 bits, then the bytes summed by one multiply.
    bits -= (bits >> 1) & uint64_t{0x5555555555555555};
    bits = (bits & uint64_t{0x3333333333333333}) + ((bits >> 2) & uint64_t{0x3333333333333333});
    bits = (bits + (bits >> 4)) & uint64_t{0x0f0f0f0f0f0f0f0f};
    return static_cast<int>((bits * uint64_t{0x0101010101010101}) >> 56);
#endif
}
