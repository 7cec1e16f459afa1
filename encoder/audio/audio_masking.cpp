#include "encoder/audio/audio_masking.h"

#include <cmath>

#include "dsp/portable_math.h"
#include "format/audio/audio_tables.h"

namespace {

// Quieter bins count as this floor so that the tonality measure and the
// logarithms below never see zero.
constexpr float kPowerFloor = 0.0005f;
// Bins and bands quieter than this carry no reliable tonality.
constexpr float kTonalFloor = 2.5f;

void FillPowerAndPhase(const AudioLayout &layout, float *spectrum, float *power, float *phase) {
    spectrum[0] = 1.0f;
    spectrum[1] = 0.0f;
    power[0] = 1.0f;
    phase[0] = 0.0f;
    for (uint32_t k = 1; k < layout.n / 2; ++k) {
        float re = spectrum[2 * k], im = spectrum[2 * k + 1];
        power[k] = re * re + im * im;
        phase[k] = PortableAtan2f(-im, re);
        if (power[k] <= kPowerFloor) {
            power[k] = kPowerFloor;
            phase[k] = 0.0f;
        }
    }
}

// Unpredictability of a bin from its two previous blocks, in 0.05 .. 0.5:
// a steady sinusoid is predicted well (tonal), noise is not.
float Unpredictability(float magnitude, float phase, float predictedMagnitude, float predictedPhase) {
    float sum = magnitude + std::fabs(predictedMagnitude);
    if (sum < kTonalFloor) return 0.5f;
    float dp = predictedPhase - phase, dm = predictedMagnitude - magnitude;
    float u = std::sqrt(dp * dp + dm * dm) / sum;
    return u > 0.5f || u < 0.05f ? 0.5f : u;
}

// Tonality of the bins first .. end - 1 in 0 (noise) .. 1 (pure tone).
float BandTonality(const float *power, const float *phase, float *history, uint32_t half, uint32_t first,
                   uint32_t end) {
    float *magnitude1 = history;
    float *phase1 = history + half;
    float *magnitude2 = history + 2 * half;
    float *phase2 = history + 3 * half;
    float weighted = 0.0f, total = 0.0f;
    for (uint32_t k = first; k < end; ++k) {
        float level = std::sqrt(power[k]);
        float predictedMagnitude = 2.0f * magnitude1[k] - magnitude2[k];
        float predictedPhase = 2.0f * phase1[k] - phase2[k];
        magnitude2[k] = magnitude1[k];
        phase2[k] = phase1[k];
        magnitude1[k] = level;
        phase1[k] = phase[k];
        float u = Unpredictability(level, phase[k], predictedMagnitude, predictedPhase);
        weighted += level * (-0.43f * PortableLogf(u) - 0.29f);
        total += level;
    }
    if (total < kTonalFloor * static_cast<float>(end - first) || total <= 0.0f) return 0.0f;
    return weighted / total;
}

float Spread(const float *value, uint32_t bands, uint32_t target) {
    float sum = 0.0f;
    for (uint32_t i = 0; i < bands; ++i) {
        sum += value[i] * Spreading(static_cast<int>(target) - static_cast<int>(i));
    }
    return sum;
}

// How far below the spread energy the noise must stay, dB: tonal bands mask
// less than noisy ones, the lowest bands get extra protection, and the
// compression level relaxes everything.
float MaskingOffsetDb(const MaskingInput &in, uint32_t band, float tonalShare) {
    float offset = in.maskBase + tonalShare * (static_cast<float>(band) + 14.5f) + (1.0f - tonalShare) * 5.5f;
    if (band < 8) offset += in.maskBase;
    offset -= in.levelDb < 48.0f ? in.levelDb / 4.0f : 12.0f;
    return offset;
}

}  // namespace

void FillBandWeights(const AudioLayout &layout, float *bandWeight) {
    for (uint32_t k = 0; k < layout.bands; ++k) {
        float sum = 0.0f;
        for (uint32_t j = 0; j < layout.bands; ++j) sum += Spreading(static_cast<int>(k) - static_cast<int>(j));
        bandWeight[k] = 1.0f / sum;
    }
}

void ComputeMaskingThresholds(const MaskingInput &in, float *spectrum, const MaskingState &state, float *allowed) {
    const AudioLayout &layout = *in.layout;
    uint32_t half = layout.n / 2;
    FillPowerAndPhase(layout, spectrum, state.power, state.phase);
    float energy[kCriticalBandCount], tonalEnergy[kCriticalBandCount];
    for (uint32_t i = 0; i < layout.bands; ++i) {
        float sum = 0.0f;
        for (uint32_t k = layout.edge[i]; k < layout.edge[i + 1]; ++k) sum += state.power[k];
        energy[i] = sum;
        float tonality =
            BandTonality(state.power, state.phase, state.history, half, layout.edge[i], layout.edge[i + 1]);
        tonalEnergy[i] = tonality * sum;
    }
    for (uint32_t i = 0; i < layout.bands; ++i) {
        float spreadEnergy = Spread(energy, layout.bands, i);
        float spreadTonal = Spread(tonalEnergy, layout.bands, i);
        float tonalShare = 0.0f;
        if (spreadEnergy > kPowerFloor) {
            tonalShare = spreadTonal / spreadEnergy;
            tonalShare = tonalShare < 0.0f ? 0.0f : tonalShare > 1.0f ? 1.0f : tonalShare;
        }
        float offset = MaskingOffsetDb(in, i, tonalShare);
        float levelDb = 10.0f * PortableLog10f(spreadEnergy);
        allowed[i] = levelDb < offset ? 0.0f : PortableExp10f((levelDb - offset) / 10.0f) * in.bandWeight[i];
    }
}
