// The values one coded audio block carries, as the coder chooses them and a
// reader recovers them.
#pragma once

#include <cstdint>

#include "format/audio/audio_layout.h"

struct AudioBlockValues {
    // Per transform: the first two coefficients, sent as 29-bit floats.
    float x0[2];
    float x1[2];
    // Per transform and band: the quantiser step is 10^(0.0664 * index).
    uint8_t bandIndex[2][kCriticalBandCount];
    // Transform t's quantised coefficients at q[t * n .. t * n + n - 1]; the
    // first two of each transform are not sent (x0 and x1 stand for them).
    int16_t q[kMaxAudioTransform];
};
