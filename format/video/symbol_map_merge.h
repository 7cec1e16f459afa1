// The merge description of a symbol map: a bottom-up merge sort of the
// symbols 0..15 whose every comparison is one bit of the table header.
//
// Stage i (0..3) merges each pair of adjacent runs of length 2^i. While both
// runs have elements left, one decision picks the head of the first run (bit
// 0) or of the second (bit 1); when a run is exhausted the rest of the other
// follows without bits. The encoder decides by comparing code lengths, the
// decoder by reading the bits, so both share this walk.
#pragma once

#include <cstdint>

#include "format/video/code_tables.h"

constexpr int kMergeStageCount = 4;

// takeSecond(firstHead, secondHead, firstLeft, secondLeft) -> bool, called
// once per comparison in header order.
template <typename TakeSecond>
void MergeSymbolStage(const uint8_t in[kCodeSymbolCount], uint8_t out[kCodeSymbolCount], int stage,
                      TakeSecond takeSecond) {
    const int run = 1 << stage;
    int o = 0;
    for (int start = 0; start < kCodeSymbolCount; start += 2 * run) {
        int a = start, b = start + run;
        const int aEnd = start + run, bEnd = start + 2 * run;
        while (a < aEnd && b < bEnd) {
            if (takeSecond(in[a], in[b], aEnd - a, bEnd - b)) {
                out[o++] = in[b++];
            } else {
                out[o++] = in[a++];
            }
        }
        while (a < aEnd) {
            out[o++] = in[a++];
        }
        while (b < bEnd) {
            out[o++] = in[b++];
        }
    }
}
