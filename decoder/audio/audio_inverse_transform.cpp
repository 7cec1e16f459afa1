#include "decoder/audio/audio_inverse_transform.h"

void InverseRealDft(const AudioFft &fft, float *data) {
    uint32_t half = fft.n / 2;
    // Undo the split of RealDft: Z[k] = E + iO with E = (X[k] + conj X[half-k]) / 2
    // and O = (X[k] - conj X[half-k]) W^-k / 2, W = e^(-2 pi i / n).
    float x0 = data[0], xHalf = data[1];
    data[0] = 0.5f * (x0 + xHalf);
    data[1] = 0.5f * (x0 - xHalf);
    for (uint32_t k = 1; k <= half / 2; ++k) {
        float *xk = data + 2 * k;
        float *xm = data + 2 * (half - k);
        // Packed values hold I = -Im of the standard spectrum.
        float aRe = xk[0], aIm = -xk[1];
        float bRe = xm[0], bIm = -xm[1];
        float eRe = 0.5f * (aRe + bRe), eIm = 0.5f * (aIm - bIm);
        float dRe = 0.5f * (aRe - bRe), dIm = 0.5f * (aIm + bIm);
        float c = fft.split[2 * k], s = fft.split[2 * k + 1];
        // O = D W^-k with W^-k = c + i s.
        float oRe = dRe * c - dIm * s, oIm = dRe * s + dIm * c;
        // Z[k] = E + iO and Z[half-k] = conj E + i conj O.
        xk[0] = eRe - oIm;
        xk[1] = eIm + oRe;
        xm[0] = eRe + oIm;
        xm[1] = oRe - eIm;
    }
    // Inverse complex transform through the forward one: conj(FFT(conj Z)) / half.
    for (uint32_t k = 0; k < half; ++k) data[2 * k + 1] = -data[2 * k + 1];
    ComplexFft(fft, data);
    float norm = 1.0f / static_cast<float>(half);
    for (uint32_t k = 0; k < half; ++k) {
        data[2 * k] *= norm;
        data[2 * k + 1] *= -norm;
    }
}

void InverseDct(const AudioFft &fft, const float *X, float *x, float *scratch) {
    uint32_t n = fft.n, half = n / 2;
    // The real DFT V of the reordered samples: V[k] = e^(i pi k / 2n) (X[k] - i X[n-k]).
    scratch[0] = X[0];
    scratch[1] = (fft.dctTurn[2 * half] + fft.dctTurn[2 * half + 1]) * X[half];
    for (uint32_t k = 1; k < half; ++k) {
        float c = fft.dctTurn[2 * k], s = fft.dctTurn[2 * k + 1];
        float a = X[k], b = X[n - k];
        scratch[2 * k] = c * a + s * b;
        scratch[2 * k + 1] = c * b - s * a;
    }
    InverseRealDft(fft, scratch);
    for (uint32_t m = 0; m < half; ++m) {
        x[2 * m] = scratch[m];
        x[2 * m + 1] = scratch[n - 1 - m];
    }
}
