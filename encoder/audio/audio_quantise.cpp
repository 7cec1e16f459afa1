/*
 * Chooses each band's quantiser step index from a table, coarsens it where the hearing threshold
 * lies above it, then turns coefficients into 16-bit levels. SearchBandIndices bisects the index
 * per band, timing each guess by QuantisationNoise. RaiseTowardsHearing works on the indices it
 * produced, and QuantiseCoefficients applies the final indices with RoundToLevel. That clamp is
 * also the one the noise measure uses. Bands cover spectrum entries from 2 * edge[i] to 2 * edge[i
 * + 1], so layout.edge needs bands + 1 entries.
 */
#include "encoder/audio/audio_quantise.h"

#include <cmath>

#include "dsp/portable_math.h"
#include "format/audio/audio_step_table.h"

namespace {

constexpr uint32_t kIndexLimit = 256;
constexpr float kLargestLevel = 32767.0f;

// Sum of squared reconstruction errors over the band. It rounds and clamps exactly as the final
// quantisation does, so the measured noise matches what is coded.
float QuantisationNoise(const float *spectrum, uint32_t first, uint32_t end, float step) {
    float noise = 0.0f;
    for (uint32_t j = first; j < end; ++j) {
        float error = static_cast<float>(RoundToLevel(spectrum[j] / step)) * step - spectrum[j];
        noise += error * error;
    }
    return noise;
}

uint8_t SearchOneBand(const float *spectrum, uint32_t first, uint32_t end, float allowed) {
    // Bisection over 0..255: at most 9 quantisation passes.
    uint32_t lo = 0, hi = kIndexLimit, index = kIndexLimit / 2;
    float best = 0.0f;
    uint8_t chosen = 0;
    for (;;) {
        float noise = QuantisationNoise(spectrum, first, end, kAudioStepSize[index]);
        // A passing index raises the lower bound and a failing one lowers the upper bound. With
        // only failures the sequence runs 128, 64, …, 1, 0 and then returns 0. Index 256 is never
        // tested, because lo = 255 and hi = 256 give next = 255 and the loop stops.
        if (noise <= allowed) {
            lo = index;
            // Among passing indices, the one with the largest noise is kept, and ties go to the
            // later one.
            if (noise >= best) {
                best = noise;
                chosen = static_cast<uint8_t>(index);
            }
        } else {
            hi = index;
        }
        uint32_t next = (lo + hi) >> 1;
        if (next == index) return chosen;
        index = next;
    }
}

}  // namespace

int16_t RoundToLevel(float ratio) {
    float scaled = std::round(ratio);
    // The negated test also catches NaN, which ends at +32767. Values below -32767, such as
    // -40000, fall through to the next line.
    if (!(scaled <= kLargestLevel)) scaled = scaled < 0.0f ? -kLargestLevel : kLargestLevel;
    if (scaled < -kLargestLevel) scaled = -kLargestLevel;
    return static_cast<int16_t>(scaled);
}

void SearchBandIndices(const AudioLayout &layout, const float *spectrum, const float *allowed, uint8_t *bandIndex) {
    for (uint32_t i = 0; i < layout.bands; ++i) {
        // Spectrum offsets are twice the layout's edges.
        bandIndex[i] = SearchOneBand(spectrum, 2 * layout.edge[i], 2 * layout.edge[i + 1], allowed[i]);
    }
}

void RaiseTowardsHearing(const AudioLayout &layout, const float *athMin, float levelDb, uint8_t *bandIndex) {
    for (uint32_t i = 0; i < layout.bands; ++i) {
        // 255 is already the coarsest step.
        if (bandIndex[i] >= 255) continue;
        float audible = levelDb * 0.5f + athMin[i];
        // 0.664 dB per index step and its inverse 1.5060241.
        if (audible > static_cast<float>(bandIndex[i]) * 0.664f) {
            // Adding half a step (0.3319 dB) before scaling rounds up. For levelDb 20, athMin 10
            // and index 20: audible = 20 > 13.28, and lround(20.3319 * 1.5060241) = 31.
            long raised = std::lround((audible + 0.3319f) * 1.5060241f);
            bandIndex[i] = static_cast<uint8_t>(raised > 255 ? 255 : raised);
        }
    }
}

void QuantiseCoefficients(const AudioLayout &layout, const float *coefficients, const float *ath,
                          const uint8_t *bandIndex, float levelDb, int16_t *q) {
    for (uint32_t i = 0; i < layout.bands; ++i) {
        float inverseStep = 1.0f / kAudioStepSize[bandIndex[i]];
        // Bands 0 to 7 use the bare threshold.
        float raise = i >= 8 ? levelDb : 0.0f;
        for (uint32_t j = 2 * layout.edge[i]; j < 2 * layout.edge[i + 1]; ++j) {
            float x = coefficients[j];
            // ath is in dB and is compared as power against x². For example, ath 20 gives 100, so
            // any |x| < 10 codes as 0.
            bool inaudible = PortableExp10f((ath[j] + raise) / 10.0f) > x * x;
            q[j] = inaudible ? 0 : RoundToLevel(x * inverseStep);
        }
    }
}
