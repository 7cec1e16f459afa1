// Rebuilds a track's PCM from its coded blocks: dequantise, undo the
// coder's scaling, invert the transform, and join consecutive blocks over
// their shared overlap with a linear cross-fade. The encoder keeps no
// reconstruction of its own, so the result is judged by its signal-to-noise
// ratio against the source; with step 1 in every band a block comes back
// within 2.5 of each 16-bit sample.
#pragma once

#include <cstdint>

#include "format/audio/audio_block_values.h"
#include "format/audio/audio_fft.h"
#include "format/audio/audio_layout.h"

struct AudioTrackDecoder {
    AudioLayout layout;
    AudioFft fft;
    float inverseScale;  // sqrt(n)
    bool haveTail;
    // The last overlapBytes / 2 samples of the previous block, interleaved.
    float tail[kMaxAudioBlockBytes / 32];
    float samples[kMaxAudioTransform];  // one block, interleaved
    float coefficients[kMaxAudioTransform];
    float transformed[kMaxAudioTransform];
    float scratch[kMaxAudioTransform];
};

// False for a rate or channel count no track can have.
bool InitAudioTrackDecoder(AudioTrackDecoder *d, uint32_t sampleRate, uint32_t channels, bool useDct);

// The samples of one block before joining (interleaved, layout.blockBytes / 2
// of them), as floats on the 16-bit scale.
void ReconstructAudioBlock(AudioTrackDecoder *d, const AudioBlockValues &values, float *samples);

// Appends the PCM of one block: at most blockBytes - overlapBytes bytes and
// at most maxBytes (a packet's D limits its last block). Returns the bytes
// written to pcm.
uint32_t SynthesiseAudioBlock(AudioTrackDecoder *d, const AudioBlockValues &values, uint8_t *pcm, uint32_t maxBytes);

struct AudioPacketDecode {
    uint32_t packetBytes;  // the audio block's size in the frame record
    uint32_t pcmBytes;     // written to the output
    uint32_t blocks;
    bool ok;  // parsed to its exact end without damage
};

// Decodes the audio block of one track at data (at most size bytes) into
// pcm (capacity bytes; at most the packet's D are written).
AudioPacketDecode DecodeAudioPacket(AudioTrackDecoder *d, const uint8_t *data, uint32_t size, uint8_t *pcm,
                                    uint32_t capacity);
