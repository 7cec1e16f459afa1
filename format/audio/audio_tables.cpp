#include "format/audio/audio_tables.h"

// clang-format off
const uint32_t kCriticalBandHz[kCriticalBandCount] = {
    0,    100,  200,  300,  400,  510,  630,  770,  920,   1080,  1270,  1480, 1720,
    2000, 2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500};

namespace {
// Index 0 is d = kSpreadingFirst. Masking reaches further upwards in frequency
// than downwards.
const float kSpreading[kSpreadingLast - kSpreadingFirst + 1] = {
    3.8e-6f,   0.0010497f, 0.13477009f, 1.0f,       0.07875f,  0.0146941f,
    0.0052495f, 0.0005273f, 0.0000507f,  0.0000048f, 0.0000004f};
}  // namespace
// clang-format on

float Spreading(int distance) {
    if (distance < kSpreadingFirst || distance > kSpreadingLast) return 0.0f;
    return kSpreading[distance - kSpreadingFirst];
}

const uint8_t kRunGroups[kRunGroupCount] = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64};
