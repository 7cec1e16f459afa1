/*
 * Builds the absolute hearing threshold for every coefficient index, mapping index j to j *
 * nyquist / n Hz and scaling that by frequencyFactor into kHz for the curve. It also finds each
 * band's lowest threshold, taken over indices 2 * edge[i] up to 2 * edge[i + 1], two indices per
 * bin.
 */
#include "encoder/audio/audio_hearing.h"

#include <limits>

#include "dsp/portable_math.h"

namespace {

float ThresholdDb(float kHz) {
    float offset = kHz - 3.3f;
    return 3.64f * PortablePowf(kHz, -0.8f) - 6.5f * PortableExpf(-0.6f * offset * offset) +
           0.001f * kHz * kHz * kHz * kHz;
}

}  // namespace

void FillHearingThreshold(const AudioLayout &layout, float *ath, float *athMin) {
    for (uint32_t j = 0; j < layout.n; ++j) {
        uint32_t hz = j * layout.nyquist / layout.n;
        // Nothing is audible at 0 Hz; said explicitly rather than through pow(0, -0.8).
        ath[j] = hz == 0 ? std::numeric_limits<float>::infinity()
                         : ThresholdDb(static_cast<float>(hz) * 0.001f * layout.frequencyFactor);
    }
    for (uint32_t i = 0; i < layout.bands; ++i) {
        // The start value 1000 is what a band gets when it has no indices or only infinite
        // thresholds.
        float lowest = 1000.0f;
        for (uint32_t j = 2 * layout.edge[i]; j < 2 * layout.edge[i + 1]; ++j) {
            if (ath[j] < lowest) lowest = ath[j];
        }
        athMin[i] = lowest;
    }
}
