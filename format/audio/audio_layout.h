// Block and band geometry of an audio track's transform coder. The encoder
// and every reader derive it from the same three numbers of the track table:
// sample rate, channel count and transform kind.
#pragma once

#include <cstdint>

#include "format/audio/audio_tables.h"

// Longest transform: 2048 samples of each of two interleaved channels.
constexpr uint32_t kMaxAudioTransform = 4096;
constexpr uint32_t kMaxAudioBlockBytes = kMaxAudioTransform * 2;

struct AudioLayout {
    uint32_t channels;                      // 1 or 2
    bool useDct;                            // a DCT per channel; otherwise one real DFT of the interleaved samples
    uint32_t n;                             // transform length in samples
    uint32_t transforms;                    // per block: the channel count with the DCT, 1 with the real DFT
    uint32_t blockBytes;                    // 16-bit PCM bytes of one block, all channels
    uint32_t overlapBytes;                  // shared by consecutive blocks
    uint32_t effectiveRate;                 // sample rate seen by the transform (times channels when interleaved)
    uint32_t nyquist;                       // (effectiveRate + 1) / 2
    float frequencyFactor;                  // maps the transform's frequencies back to the track's
    uint32_t bands;                         // 1..kCriticalBandCount
    uint32_t edge[kCriticalBandCount + 1];  // first spectrum bin of each band; edge[bands] = n / 2
};

// False for a rate outside 1..65535 or a channel count other than 1 or 2.
bool ComputeAudioLayout(uint32_t sampleRate, uint32_t channels, bool useDct, AudioLayout *layout);

// The band of coefficient index j (0 <= j < n): band i holds indices
// 2 * edge[i] .. 2 * edge[i + 1] - 1.
uint32_t BandOfCoefficient(const AudioLayout &layout, uint32_t j);
