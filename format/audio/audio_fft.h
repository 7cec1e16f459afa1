// The audio coder's transforms: a radix-2 complex FFT, the packed real DFT
// built on it, and the DCT built on the real DFT. Single precision, no
// normalisation; the coder scales the results itself.
#pragma once

#include <cstdint>

#include "format/audio/audio_layout.h"

struct AudioFft {
    uint32_t n;  // real length, a power of two from 4 to kMaxAudioTransform
    // Permutation of the n / 2 point complex FFT.
    uint16_t bitReverse[kMaxAudioTransform / 2];
    // (cos, -sin)(2 pi k / (n / 2)) for k < n / 4.
    float twiddle[kMaxAudioTransform / 2];
    // (cos, sin)(2 pi k / n) for k <= n / 4: splits the half-length complex FFT
    // into the spectrum of the real input.
    float split[kMaxAudioTransform / 2 + 2];
    // (cos, sin)(pi k / (2 n)) for k < n: turns a real DFT of the reordered
    // samples into the DCT.
    float dctTurn[2 * kMaxAudioTransform];
};

// Builds the tables for length n. Returns false when n is not a power of two
// in 4..kMaxAudioTransform.
bool InitAudioFft(AudioFft *fft, uint32_t n);

// In place, on n / 2 complex values stored as (re, im) pairs:
// Z[k] = sum z[j] e^(-2 pi i j k / (n / 2)).
void ComplexFft(const AudioFft &fft, float *z);

// In place real DFT of n samples, stored packed: X[0] = R[0], X[1] = R[n/2],
// X[2k] = R[k], X[2k+1] = I[k] for 0 < k < n/2, where
// R[k] = sum x[j] cos(2 pi j k / n) and I[k] = sum x[j] sin(2 pi j k / n).
void RealDft(const AudioFft &fft, float *data);

// X[k] = sum x[j] cos(pi (j + 1/2) k / n) for 0 <= k < n. x and X are
// distinct; scratch holds n floats.
void Dct(const AudioFft &fft, const float *x, float *X, float *scratch);
