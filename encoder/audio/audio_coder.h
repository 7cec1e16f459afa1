// A track's psychoacoustic transform coder. The PCM of a track is cut into
// overlapping blocks; each block is transformed, a masking threshold is
// computed per critical band, and each band gets the coarsest quantiser
// whose noise stays under its threshold.
#pragma once

#include <cstdint>

#include "format/audio/audio_block_values.h"
#include "format/audio/audio_fft.h"
#include "format/audio/audio_layout.h"

struct AudioCoder {
    AudioLayout layout;
    float scale;     // 1 / sqrt(n)
    float maskBase;  // dB
    float bandWeight[kCriticalBandCount];
    float athMin[kCriticalBandCount];  // quietest audible level per band, dB
    bool firstBlock;
    uint32_t bytesReceived;
    uint32_t bytesAccounted;
    AudioFft fft;
    AudioBlockValues values;  // of the block coded last
    // Threshold of hearing per coefficient index, dB.
    float ath[kMaxAudioTransform];
    // Per transform t at t * 2n: magnitudes and phases of the previous block,
    // then of the block before, n / 2 floats each.
    float history[2 * kMaxAudioTransform];
    float samples[kMaxAudioTransform];
    float spectrum[kMaxAudioTransform];      // of the tapered samples
    float coefficients[kMaxAudioTransform];  // of the samples as they are
    float scratch[kMaxAudioTransform];
    float power[kMaxAudioTransform / 2];
    float phase[kMaxAudioTransform / 2];
    // The caller puts new PCM at input (first block) or at input + overlapBytes.
    uint8_t input[kMaxAudioBlockBytes];
    uint8_t output[kMaxAudioBlockBytes * 3 / 2];
};

struct AudioBlockOutput {
    const uint8_t *bytes;  // inside the coder, valid until the next block
    uint32_t length;       // a multiple of 4
    uint32_t accounted;    // PCM bytes this block stands for
};

// One allocation from the library allocator. Null when the memory cannot be
// had or the rate (1..65535) or channel count (1, 2) is unsupported.
AudioCoder *CreateAudioCoder(uint32_t sampleRate, uint32_t channels, bool useDct);
// got: PCM bytes just put into the input buffer; level 0..99.
AudioBlockOutput EncodeAudioBlock(AudioCoder *coder, uint32_t got, uint32_t level);
void FreeAudioCoder(AudioCoder *coder);

// Where the next block's PCM goes and how much of it the coder wants.
uint8_t *AudioCoderInputSlot(AudioCoder *coder);
uint32_t AudioCoderInputRoom(const AudioCoder *coder);

// Masking allowance of a compression level, dB: 0 at level 0 up to 96 at 99.
float LevelMaskingDb(uint32_t level);
