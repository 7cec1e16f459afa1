#include "encoder/audio/audio_coder.h"

#include <cmath>
#include <cstring>
#include <new>

#include "encoder/audio/audio_bit_writer.h"
#include "encoder/audio/audio_hearing.h"
#include "encoder/audio/audio_masking.h"
#include "encoder/audio/audio_quantise.h"
#include "encoder/platform/allocator.h"

namespace {

// Tapered analysis values below this are treated as silence.
constexpr float kTaperFloor = 0.001f;

int16_t PcmSample(const uint8_t *bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// Transform t's samples of the valid bytes; a short block is filled up with
// repeats of its last sample so that its end does not look like a step.
void LoadSamples(AudioCoder *c, uint32_t t, uint32_t validBytes) {
    const AudioLayout &l = c->layout;
    uint32_t stride = l.useDct ? l.channels : 1;
    uint32_t count = validBytes / 2 / l.transforms;
    for (uint32_t i = 0; i < count; ++i) c->samples[i] = PcmSample(c->input + 2 * (i * stride + t));
    float fill = count > 0 ? c->samples[count - 1] : 0.0f;
    for (uint32_t i = count; i < l.n; ++i) c->samples[i] = fill;
}

float Smoothstep(float c) { return c * c * (3.0f - 2.0f * c); }

// The masking model looks at a copy whose ends fade smoothly to zero over
// n / 32 samples, so that the block edges do not spread energy over the
// whole spectrum.
void TaperedSpectrum(AudioCoder *c) {
    uint32_t n = c->layout.n, p = n >> 5;
    float *y = c->spectrum;
    std::memcpy(y, c->samples, n * sizeof(float));
    for (uint32_t i = 0; i < p; ++i) {
        float *head = y + i, *tail = y + n - p + i;
        *head *= Smoothstep(static_cast<float>(i) / static_cast<float>(p));
        *tail *= Smoothstep(static_cast<float>(p - i) / static_cast<float>(p));
        if (std::fabs(*head) < kTaperFloor) *head = 0.0f;
        if (std::fabs(*tail) < kTaperFloor) *tail = 0.0f;
    }
    RealDft(c->fft, y);
    for (uint32_t i = 0; i < n; ++i) y[i] *= c->scale;
}

void Coefficients(AudioCoder *c) {
    uint32_t n = c->layout.n;
    if (c->layout.useDct) {
        Dct(c->fft, c->samples, c->coefficients, c->scratch);
        // Halved so that the DC term has the weight of the others.
        c->coefficients[0] *= 0.5f;
    } else {
        std::memcpy(c->coefficients, c->samples, n * sizeof(float));
        RealDft(c->fft, c->coefficients);
    }
    for (uint32_t i = 0; i < n; ++i) c->coefficients[i] *= c->scale;
}

void EncodeTransform(AudioCoder *c, uint32_t t, uint32_t validBytes, float levelDb) {
    const AudioLayout &l = c->layout;
    LoadSamples(c, t, validBytes);
    TaperedSpectrum(c);
    float allowed[kCriticalBandCount];
    MaskingInput in{&l, c->maskBase, levelDb, c->bandWeight};
    MaskingState state{c->history + t * 2 * l.n, c->power, c->phase};
    ComputeMaskingThresholds(in, c->spectrum, state, allowed);
    uint8_t *bandIndex = c->values.bandIndex[t];
    SearchBandIndices(l, c->spectrum, allowed, bandIndex);
    RaiseTowardsHearing(l, c->athMin, levelDb, bandIndex);
    Coefficients(c);
    QuantiseCoefficients(l, c->coefficients, c->ath, bandIndex, levelDb, c->values.q + t * l.n);
    c->values.x0[t] = c->coefficients[0];
    c->values.x1[t] = c->coefficients[1];
}

}  // namespace

float LevelMaskingDb(uint32_t level) {
    if (level <= 4) return 9.0f * static_cast<float>(level);
    // 60 dB spread over levels 5..99.
    return 36.0f + static_cast<float>(level - 4) * 60.0f * 0.010526316f;
}

AudioCoder *CreateAudioCoder(uint32_t sampleRate, uint32_t channels, bool useDct) {
    AudioLayout layout;
    if (!ComputeAudioLayout(sampleRate, channels, useDct, &layout)) return nullptr;
    void *memory = AlignedAlloc(sizeof(AudioCoder));
    if (memory == nullptr) return nullptr;
    AudioCoder *c = new (memory) AudioCoder();
    c->layout = layout;
    c->scale = 1.0f / std::sqrt(static_cast<float>(layout.n));
    // One interleaved transform spreads the noise over all channels at once.
    c->maskBase = useDct ? 12.0f : 12.0f * static_cast<float>(channels);
    FillBandWeights(layout, c->bandWeight);
    FillHearingThreshold(layout, c->ath, c->athMin);
    InitAudioFft(&c->fft, layout.n);
    c->firstBlock = true;
    return c;
}

void FreeAudioCoder(AudioCoder *coder) { AlignedFree(coder); }

uint8_t *AudioCoderInputSlot(AudioCoder *coder) {
    return coder->firstBlock ? coder->input : coder->input + coder->layout.overlapBytes;
}

uint32_t AudioCoderInputRoom(const AudioCoder *coder) {
    return coder->firstBlock ? coder->layout.blockBytes : coder->layout.blockBytes - coder->layout.overlapBytes;
}

AudioBlockOutput EncodeAudioBlock(AudioCoder *c, uint32_t got, uint32_t level) {
    const AudioLayout &l = c->layout;
    // More than the input buffer's room cannot have been delivered.
    if (got > AudioCoderInputRoom(c)) got = AudioCoderInputRoom(c);
    c->bytesReceived += got;
    uint32_t validBytes = c->firstBlock ? got : got + l.overlapBytes;
    c->firstBlock = false;
    float levelDb = LevelMaskingDb(level);
    for (uint32_t t = 0; t < l.transforms; ++t) EncodeTransform(c, t, validBytes, levelDb);
    uint32_t length = WriteAudioBlockBits(l, c->values, c->output, sizeof c->output);
    // The next block starts where this one's overlap begins.
    std::memmove(c->input, c->input + l.blockBytes - l.overlapBytes, l.overlapBytes);
    uint32_t outstanding = c->bytesReceived - c->bytesAccounted;
    uint32_t accounted = l.blockBytes - l.overlapBytes < outstanding ? l.blockBytes - l.overlapBytes : outstanding;
    c->bytesAccounted += accounted;
    return AudioBlockOutput{c->output, length, accounted};
}
