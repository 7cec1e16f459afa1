// Choice of the quantiser step of each band and quantisation of the
// coefficients with it. A band's step is 10^(0.0664 * index), index 0..255.
#pragma once

#include <cstdint>

#include "format/audio/audio_layout.h"

// The largest index (coarsest step) found by bisection whose quantisation
// noise on spectrum[] stays within allowed[band], or 0.
void SearchBandIndices(const AudioLayout &layout, const float *spectrum, const float *allowed, uint8_t *bandIndex);

// Where the threshold of hearing (raised by the level's allowance) lies above
// a band's step, the step is coarsened up to it: finer steps would only code
// inaudible detail.
void RaiseTowardsHearing(const AudioLayout &layout, const float *athMin, float levelDb, uint8_t *bandIndex);

// q = coefficient / step rounded half away from zero, or 0 where the
// coefficient is below the threshold of hearing (raised by the level's
// allowance from band 8 upwards). Fills q[0 .. n-1].
void QuantiseCoefficients(const AudioLayout &layout, const float *coefficients, const float *ath,
                          const uint8_t *bandIndex, float levelDb, int16_t *q);

// Rounded half away from zero and clamped to -32767..32767.
int16_t RoundToLevel(float ratio);
