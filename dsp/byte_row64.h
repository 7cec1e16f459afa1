// Scans of a row of 64 bytes that the run analysis keeps per sequence
// position (the spread that breaks the piece starting there): which
// positions hold at most a value, and the smallest value held; and which
// positions of a run sequence hold the same value as the next.
//
// These are the plain forms, the reference: the SSE2 forms
// (dsp/x86/byte_row64_sse2.h) must give the same results. Each kernel built
// of them is written once over its row operations and made in both forms
// (run_threshold_walk_steps.h), so that the table chooses between them.
#pragma once

#include <cstdint>

constexpr int kByteRowLength = 64;

// Bit k set where row[k] <= limit (0..255).
inline uint64_t BytesAtMostPlain(const uint8_t row[kByteRowLength], int limit) {
    uint64_t bits = 0;
    for (int k = 0; k < kByteRowLength; ++k) {
        if (row[k] <= limit) {
            bits |= uint64_t{1} << k;
        }
    }
    return bits;
}

// Bit k set where row[k] == row[k + 1] (k < 63; bit 63 clear).
inline uint64_t EqualNextBytesPlain(const uint8_t row[kByteRowLength]) {
    uint64_t bits = 0;
    for (int k = 0; k + 1 < kByteRowLength; ++k) {
        if (row[k] == row[k + 1]) {
            bits |= uint64_t{1} << k;
        }
    }
    return bits;
}

inline int SmallestBytePlain(const uint8_t row[kByteRowLength]) {
    int smallest = row[0];
    for (int k = 1; k < kByteRowLength; ++k) {
        smallest = row[k] < smallest ? row[k] : smallest;
    }
    return smallest;
}
