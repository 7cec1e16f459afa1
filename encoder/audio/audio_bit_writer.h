// Bit writing of coded audio blocks: bits go from the least significant
// upwards into little-endian 32-bit words, a field that does not fit into the
// current word continuing in the next.
#pragma once

#include <cstdint>

#include "format/audio/audio_block_values.h"
#include "format/audio/audio_float29.h"

struct AudioBitWriter {
    uint8_t *out;
    uint32_t capacity;  // bytes
    uint32_t length;    // whole words written so far, in bytes
    uint64_t pending;   // bits not yet stored, lowest first
    uint32_t pendingBits;
    bool overflow;      // a word did not fit; it was dropped
};

void StartAudioBits(AudioBitWriter *w, uint8_t *out, uint32_t capacity);
// count <= 32.
void PutAudioBits(AudioBitWriter *w, uint32_t value, uint32_t count);
// Zero bits up to the next 32-bit boundary; returns the bytes written.
uint32_t FinishAudioBits(AudioBitWriter *w);

// The quantised coefficients of one transform (q[0] .. q[count - 1]) as runs
// of groups of 8 with one bit width per run.
void PutCoefficientRuns(AudioBitWriter *w, const int16_t *q, uint32_t count);

// A whole coded block in the order readers expect: the two DCT marker bits,
// then per transform x0, x1, the band indices and the coefficient runs.
// Returns the bytes written (a multiple of 4).
uint32_t WriteAudioBlockBits(const AudioLayout &layout, const AudioBlockValues &values, uint8_t *out,
                             uint32_t capacity);

// The most bytes WriteAudioBlockBits can need for a block of this layout.
uint32_t MaxAudioBlockBytes(const AudioLayout &layout);
