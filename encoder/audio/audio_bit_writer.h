// Bit writing of coded audio blocks, in the bit order of every Quarv bit
// string (format/bits/bit_writer.h).
#pragma once

#include <cstdint>

#include "format/audio/audio_block_values.h"
#include "format/audio/audio_float29.h"
#include "format/bits/bit_writer.h"

// The quantised coefficients of one transform (q[0] .. q[count - 1]) as runs
// of groups of 8 with one bit width per run.
void PutCoefficientRuns(BitWriter *w, const int16_t *q, uint32_t count);

// A whole coded block in the order readers expect: the two DCT marker bits,
// then per transform x0, x1, the band indices and the coefficient runs.
// Returns the bytes written (a multiple of 4).
uint32_t WriteAudioBlockBits(const AudioLayout &layout, const AudioBlockValues &values, uint8_t *out,
                             uint32_t capacity);

// The most bytes WriteAudioBlockBits can need for a block of this layout.
uint32_t MaxAudioBlockBytes(const AudioLayout &layout);
