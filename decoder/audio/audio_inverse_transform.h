// Exact inverses of the coder's real DFT and DCT, on the same tables.
#pragma once

#include "format/audio/audio_fft.h"

// In place: from the packed spectrum X of RealDft back to the n samples x
// with RealDft(x) = X.
void InverseRealDft(const AudioFft &fft, float *data);

// x with Dct(x) = X, i.e. x[j] = (X[0] + 2 sum_{k>0} X[k] cos(pi (j + 1/2) k / n)) / n.
// X and x are distinct; scratch holds n floats.
void InverseDct(const AudioFft &fft, const float *X, float *x, float *scratch);
