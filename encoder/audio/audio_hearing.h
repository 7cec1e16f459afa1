// The absolute threshold of hearing, in dB, at the frequency of every
// coefficient index of a transform.
#pragma once

#include "format/audio/audio_layout.h"

// ath: layout.n values (ath[0] is +infinity); athMin: per band, the smallest
// value over its coefficient indices, at most 1000.
void FillHearingThreshold(const AudioLayout &layout, float *ath, float *athMin);
