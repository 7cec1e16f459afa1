/*
 * Turns coded audio blocks back into 16-bit PCM. DecodeAudioPacket opens a packet and passes each
 * block to SynthesiseAudioBlock. That runs ReconstructAudioBlock (Dequantise, then
 * InvertTransform, per transform), cross-fades the first overlap samples with the previous block's
 * kept tail, and writes little-endian samples. The tail and haveTail carry state from block to
 * block, so blocks must arrive in stream order.
 */
#include "decoder/audio/audio_synthesis.h"

#include <cmath>
#include <cstring>

#include "decoder/audio/audio_inverse_transform.h"
#include "decoder/audio/audio_packet_parser.h"
#include "format/audio/audio_step_table.h"

namespace {

// X[0] and X[1] come straight from x0 and x1. Each band i scales the coefficients from 2 * edge[i]
// to 2 * edge[i + 1] by its step. The start is held at 2 so band 0 cannot overwrite the two direct
// values.
void Dequantise(const AudioLayout &l, const AudioBlockValues &v, uint32_t t, float *X) {
    const int16_t *q = v.q + t * l.n;
    X[0] = v.x0[t];
    X[1] = v.x1[t];
    for (uint32_t i = 0; i < l.bands; ++i) {
        float step = kAudioStepSize[v.bandIndex[t][i]];
        uint32_t first = 2 * l.edge[i] < 2 ? 2 : 2 * l.edge[i];
        for (uint32_t j = first; j < 2 * l.edge[i + 1]; ++j) X[j] = q[j] == 0 ? 0.0f : static_cast<float>(q[j]) * step;
    }
}

void InvertTransform(AudioTrackDecoder *d, uint32_t t) {
    const AudioLayout &l = d->layout;
    float *X = d->coefficients;
    for (uint32_t j = 0; j < l.n; ++j) X[j] *= d->inverseScale;
    if (l.useDct) {
        // The coder halved the DC term before scaling.
        X[0] *= 2.0f;
        InverseDct(d->fft, X, d->transformed, d->scratch);
        // Transform t fills only channel t's slots, i * channels + t, so the transforms together
        // build the interleaved block.
        for (uint32_t i = 0; i < l.n; ++i) d->samples[i * l.channels + t] = d->transformed[i];
    } else {
        InverseRealDft(d->fft, X);
        std::memcpy(d->samples, X, l.n * sizeof(float));
    }
}

uint8_t *PutSample(uint8_t *out, float value) {
    // Damaged input can ask for anything; the comparisons also catch NaN.
    float rounded = std::round(value);
    // 40000.4 rounds to 40000 and clamps to 32767, and -1e6 clamps to -32768. NaN fails both
    // comparisons and also ends at -32768.
    int32_t sample = rounded >= 32767.0f ? 32767 : rounded >= -32768.0f ? static_cast<int32_t>(rounded) : -32768;
    uint16_t bits = static_cast<uint16_t>(sample);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    return out + 2;
}

}  // namespace

bool InitAudioTrackDecoder(AudioTrackDecoder *d, uint32_t sampleRate, uint32_t channels, bool useDct) {
    *d = AudioTrackDecoder{};
    if (!ComputeAudioLayout(sampleRate, channels, useDct, &d->layout)) return false;
    InitAudioFft(&d->fft, d->layout.n);
    d->inverseScale = std::sqrt(static_cast<float>(d->layout.n));
    return true;
}

void ReconstructAudioBlock(AudioTrackDecoder *d, const AudioBlockValues &values, float *samples) {
    const AudioLayout &l = d->layout;
    for (uint32_t t = 0; t < l.transforms; ++t) {
        Dequantise(l, values, t, d->coefficients);
        InvertTransform(d, t);
    }
    if (samples != d->samples) std::memcpy(samples, d->samples, l.blockBytes / 2 * sizeof(float));
}

uint32_t SynthesiseAudioBlock(AudioTrackDecoder *d, const AudioBlockValues &values, uint8_t *pcm, uint32_t maxBytes) {
    const AudioLayout &l = d->layout;
    ReconstructAudioBlock(d, values, d->samples);
    uint32_t overlapSamples = l.overlapBytes / 2;
    // The block minus its overlap is emitted, capped by maxBytes. For example, blockBytes 2048 and
    // overlapBytes 256 emit the first 896 samples, and the last 128 are kept as the next tail.
    uint32_t emitSamples = (l.blockBytes - l.overlapBytes) / 2;
    if (emitSamples > maxBytes / 2) emitSamples = maxBytes / 2;
    uint32_t frames = overlapSamples / l.channels;
    uint8_t *out = pcm;
    for (uint32_t i = 0; i < emitSamples; ++i) {
        float value = d->samples[i];
        if (i < overlapSamples && d->haveTail) {
            // Both blocks coded these samples; fade from the old to the new.
            float weight = (static_cast<float>(i / l.channels) + 0.5f) / static_cast<float>(frames);
            value = d->tail[i] + weight * (value - d->tail[i]);
        }
        out = PutSample(out, value);
    }
    std::memcpy(d->tail, d->samples + l.blockBytes / 2 - overlapSamples, overlapSamples * sizeof(float));
    d->haveTail = true;
    return emitSamples * 2;
}

AudioPacketDecode DecodeAudioPacket(AudioTrackDecoder *d, const uint8_t *data, uint32_t size, uint8_t *pcm,
                                    uint32_t capacity) {
    AudioPacketDecode result{};
    AudioPacketReader reader;
    OpenAudioPacket(&reader, data, size);
    result.packetBytes = reader.totalBytes;
    // Each block gets what remains of min(D, capacity). Once that is used up, later blocks write
    // nothing but still replace the tail.
    uint32_t budget = reader.pcmBytes < capacity ? reader.pcmBytes : capacity;
    static_assert(sizeof(AudioBlockValues) < 16384, "block values stay small enough for the stack");
    AudioBlockValues values;
    while (NextAudioBlock(&reader, d->layout, &values)) {
        result.pcmBytes += SynthesiseAudioBlock(d, values, pcm + result.pcmBytes, budget - result.pcmBytes);
        ++result.blocks;
    }
    result.ok = AudioPacketComplete(reader);
    return result;
}
