/*
 * Derives an audio track's block and band geometry from its sample rate, channel count and
 * transform kind; BandOfCoefficient then maps coefficient indices onto the band edges computed
 * here.
 */
#include "format/audio/audio_layout.h"

namespace {

uint32_t BaseTransformLength(uint32_t sampleRate) {
    if (sampleRate >= 44100) return 2048;
    if (sampleRate >= 22050) return 1024;
    return 512;
}

// Counts the bands that start below nyquist: nyquist 11025 stops at 12000 Hz, index 23, giving 23
// bands.
uint32_t BandCount(uint32_t nyquist) {
    for (uint32_t i = 0; i < kCriticalBandCount; ++i) {
        if (kCriticalBandHz[i] >= nyquist) return i;
    }
    return kCriticalBandCount;
}

}  // namespace

bool ComputeAudioLayout(uint32_t sampleRate, uint32_t channels, bool useDct, AudioLayout *layout) {
    // The rate shares a track-table word with flag bits, so it stays below 65536.
    if (sampleRate == 0 || sampleRate > 0xFFFF || channels < 1 || channels > 2) return false;
    AudioLayout l{};
    uint32_t baseLength = BaseTransformLength(sampleRate);
    l.channels = channels;
    l.useDct = useDct;
    l.blockBytes = baseLength * channels * 2;
    l.overlapBytes = l.blockBytes >> 4;
    l.n = useDct ? baseLength : baseLength * channels;
    l.transforms = useDct ? channels : 1;
    l.effectiveRate = useDct ? sampleRate : sampleRate * channels;
    l.frequencyFactor = useDct ? 1.0f : 1.0f / static_cast<float>(channels);
    l.nyquist = (l.effectiveRate + 1) >> 1;
    // A band count of 0 would need a nyquist of 0, which a positive rate excludes.
    l.bands = BandCount(l.nyquist);
    uint32_t half = l.n / 2;
    // Scales each band's start frequency to a half-spectrum bin, rounding down: half 512 and
    // nyquist 11025 put 100 Hz at bin 4.
    for (uint32_t i = 0; i < l.bands; ++i) l.edge[i] = kCriticalBandHz[i] * half / l.nyquist;
    l.edge[l.bands] = half;
    *layout = l;
    return true;
}

uint32_t BandOfCoefficient(const AudioLayout &layout, uint32_t j) {
    uint32_t band = 0;
    while (band + 1 < layout.bands && 2 * layout.edge[band + 1] <= j) ++band;
    return band;
}
