#include "format/audio/audio_fft.h"

#include "dsp/portable_math.h"

namespace {

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

uint32_t ReverseBits(uint32_t value, uint32_t bitCount) {
    uint32_t reversed = 0;
    for (uint32_t i = 0; i < bitCount; ++i) reversed |= ((value >> i) & 1u) << (bitCount - 1 - i);
    return reversed;
}

// (a + ib)(c + id)
inline void MultiplyComplex(float a, float b, float c, float d, float *re, float *im) {
    *re = a * c - b * d;
    *im = a * d + b * c;
}

}  // namespace

bool InitAudioFft(AudioFft *fft, uint32_t n) {
    if (!IsPowerOfTwo(n) || n < 4 || n > kMaxAudioTransform) return false;
    fft->n = n;
    uint32_t half = n / 2;
    uint32_t bitCount = 0;
    while ((1u << bitCount) < half) ++bitCount;
    for (uint32_t k = 0; k < half; ++k) fft->bitReverse[k] = static_cast<uint16_t>(ReverseBits(k, bitCount));
    // Tables come from double precision so that their own rounding stays
    // below the float arithmetic that uses them; angles are whole fractions
    // of a turn, so their sines are exact at the quarter turns.
    for (uint32_t k = 0; k < half / 2; ++k) {
        double s, c;
        PortableSinCosOfTurn(k, half, &s, &c);
        fft->twiddle[2 * k] = static_cast<float>(c);
        fft->twiddle[2 * k + 1] = static_cast<float>(-s);
    }
    for (uint32_t k = 0; k <= half / 2; ++k) {
        double s, c;
        PortableSinCosOfTurn(k, n, &s, &c);
        fft->split[2 * k] = static_cast<float>(c);
        fft->split[2 * k + 1] = static_cast<float>(s);
    }
    for (uint32_t k = 0; k < n; ++k) {
        double s, c;
        PortableSinCosOfTurn(k, 4 * n, &s, &c);  // pi k / (2 n)
        fft->dctTurn[2 * k] = static_cast<float>(c);
        fft->dctTurn[2 * k + 1] = static_cast<float>(s);
    }
    return true;
}

void ComplexFft(const AudioFft &fft, float *z) {
    uint32_t count = fft.n / 2;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t r = fft.bitReverse[k];
        if (r > k) {
            float re = z[2 * k], im = z[2 * k + 1];
            z[2 * k] = z[2 * r];
            z[2 * k + 1] = z[2 * r + 1];
            z[2 * r] = re;
            z[2 * r + 1] = im;
        }
    }
    for (uint32_t size = 2; size <= count; size *= 2) {
        uint32_t span = size / 2;
        uint32_t stride = count / size;
        for (uint32_t start = 0; start < count; start += size) {
            for (uint32_t k = 0; k < span; ++k) {
                float *a = z + 2 * (start + k);
                float *b = a + 2 * span;
                float bRe, bIm;
                MultiplyComplex(b[0], b[1], fft.twiddle[2 * k * stride], fft.twiddle[2 * k * stride + 1], &bRe, &bIm);
                b[0] = a[0] - bRe;
                b[1] = a[1] - bIm;
                a[0] += bRe;
                a[1] += bIm;
            }
        }
    }
}

void RealDft(const AudioFft &fft, float *data) {
    uint32_t half = fft.n / 2;
    // The even samples are the real parts and the odd ones the imaginary
    // parts of a half-length complex signal.
    ComplexFft(fft, data);
    float re0 = data[0], im0 = data[1];
    data[0] = re0 + im0;
    data[1] = re0 - im0;
    // Bins k and half - k come from the same two complex values; with
    // E = (Z[k] + conj Z[half-k]) / 2 and O = (Z[k] - conj Z[half-k]) / 2i,
    // X[k] = E + W^k O and X[half-k] = conj(E - W^k O), W = e^(-2 pi i / n).
    for (uint32_t k = 1; k <= half / 2; ++k) {
        float *zk = data + 2 * k;
        float *zm = data + 2 * (half - k);
        float eRe = 0.5f * (zk[0] + zm[0]);
        float eIm = 0.5f * (zk[1] - zm[1]);
        float oRe = 0.5f * (zk[1] + zm[1]);
        float oIm = -0.5f * (zk[0] - zm[0]);
        float c = fft.split[2 * k], s = fft.split[2 * k + 1];
        // W^k O with W^k = c - i s.
        float tRe = c * oRe + s * oIm;
        float tIm = c * oIm - s * oRe;
        // Packed form stores R and I = -Im of the standard spectrum.
        zk[0] = eRe + tRe;
        zk[1] = -(eIm + tIm);
        zm[0] = eRe - tRe;
        zm[1] = -(tIm - eIm);
    }
}

void Dct(const AudioFft &fft, const float *x, float *X, float *scratch) {
    uint32_t n = fft.n;
    // Even samples in order, then odd samples backwards: the DCT becomes a
    // real DFT of this sequence turned by e^(-i pi k / 2n).
    for (uint32_t m = 0; m < n / 2; ++m) {
        scratch[m] = x[2 * m];
        scratch[n - 1 - m] = x[2 * m + 1];
    }
    RealDft(fft, scratch);
    X[0] = scratch[0];
    for (uint32_t k = 1; k < n; ++k) {
        float c = fft.dctTurn[2 * k], s = fft.dctTurn[2 * k + 1];
        if (k < n / 2) {
            X[k] = scratch[2 * k] * c - scratch[2 * k + 1] * s;
        } else if (k == n / 2) {
            X[k] = scratch[1] * c;
        } else {
            uint32_t mirror = n - k;
            X[k] = scratch[2 * mirror] * c + scratch[2 * mirror + 1] * s;
        }
    }
}
