// How a smoothed run sequence is cut into runs (shared by the run coder, the
// decoder's checks and the analysis's price of a run block).
//
// From position i: a fill run when element i equals element i + 1, extended
// while the value repeats (at most 16, not past the end); otherwise a
// literal run that takes elements one by one while it is shorter than 16 and
// the next element does not start a fill (element 63, having no successor,
// is taken whenever there is room). Runs are formed while i < 63; a single
// element left at 63 is sent as a lone colour.
#pragma once

#include <cstdint>

#include "format/video/run_patterns.h"

struct RunShape {
    int length;  // 1..16 (a fill run at least 2)
    bool fill;   // one colour for the whole run
};

// i: 0..62.
inline RunShape NextRun(const uint8_t sequence[kRunSequenceLength], int i) {
    if (sequence[i] == sequence[i + 1]) {
        int length = 2;
        while (length < kMaxRunLength && i + length < kRunSequenceLength && sequence[i + length] == sequence[i]) {
            ++length;
        }
        return {length, true};
    }
    int length = 1;
    for (int j = i + 1; length < kMaxRunLength && j < kRunSequenceLength; ++j) {
        if (j < kRunSequenceLength - 1 && sequence[j] == sequence[j + 1]) {
            break;
        }
        ++length;
    }
    return {length, false};
}
