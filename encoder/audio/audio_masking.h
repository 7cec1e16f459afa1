// Masking thresholds per critical band: how much quantisation noise each band
// of a block can hide, from the band energies, their tonality and the
// spreading of masking between neighbouring bands.
#pragma once

#include "format/audio/audio_layout.h"

// w[k] = 1 / sum over bands j of the spreading from j into k: spreading a
// flat energy leaves it flat.
void FillBandWeights(const AudioLayout &layout, float *bandWeight);

struct MaskingInput {
    const AudioLayout *layout;
    float maskBase;  // dB
    float levelDb;   // the compression level's allowance, dB
    const float *bandWeight;
};

// Work buffers and the transform's tonality history (4 arrays of n / 2:
// magnitudes and phases of the previous block, then of the block before).
struct MaskingState {
    float *history;
    float *power;  // n / 2
    float *phase;  // n / 2
};

// spectrum: packed real DFT of the tapered block (its first two values are
// replaced by 1 and 0 here). Fills allowed[band] with the noise energy each
// band may carry, and advances the history.
void ComputeMaskingThresholds(const MaskingInput &in, float *spectrum, const MaskingState &state, float *allowed);
