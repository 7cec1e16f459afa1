#include "dsp/inverse_transform_8x8.h"

namespace {

// The transform's 32-bit wrapping arithmetic is done on unsigned words, which
// wrap without undefined behaviour; only products and shifts need the signed
// view. Coefficients from the quantisers stay far from the wrap.
using Word = uint32_t;

inline int32_t Signed(Word a) { return static_cast<int32_t>(a); }

// The 32-bit product a * k shifted right by 11 with sign.
inline Word MulShift(Word a, int32_t k) {
    const Word product = static_cast<Word>(int64_t{Signed(a)} * k);
    return static_cast<Word>(Signed(product) >> 11);
}

// One inverse pass over s[0..7]; results go to d[0], d[step], ..., d[7 * step].
void InversePass(const Word s[8], Word *d, int step) {
    const Word s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
    const Word s4 = s[4], s5 = s[5], s6 = s[6], s7 = s[7];

    const Word a0 = s0 + s4, a1 = s0 - s4, a2 = s2 + s6;
    const Word a3 = MulShift(s2 - s6, 2896 /* 1.414213562 * 2048 */) - a2;
    const Word a4 = s5 + s3, a5 = s5 - s3, a6 = s1 + s7, a7 = s1 - s7;

    const Word b0 = a4 + a6;
    const Word b1 = MulShift(a5 + a7, 3784 /* 1.847759065 * 2048 */);
    const Word b2 = MulShift(a5, -5352 /* -2.613125930 * 2048 */) - b0 + b1;
    const Word b3 = MulShift(a6 - a4, 2896 /* 1.414213562 * 2048 */) - b2;
    const Word b4 = MulShift(a7, 2217 /* 1.082392200 * 2048 */) + b3 - b1;

    d[0] = a0 + a2 + b0;
    d[step] = a1 + a3 + b2;
    d[2 * step] = a1 - a3 + b3;
    d[3 * step] = a0 - a2 - b4;
    d[4 * step] = a0 - a2 + b4;
    d[5 * step] = a1 - a3 - b3;
    d[6 * step] = a1 + a3 - b2;
    d[7 * step] = a0 + a2 - b0;
}

// Dequantises column u into s and inverse transforms it into column u of temp.
void InverseColumn(const int16_t quantised[64], const int32_t dequant[64], int u, Word temp[64]) {
    Word s[8];
    bool onlyDc = true;
    for (int k = 0; k < 8; ++k) {
        const int i = 8 * k + u;
        s[k] = MulShift(static_cast<Word>(int32_t{quantised[i]}), dequant[i]);
        onlyDc = onlyDc && (k == 0 || quantised[i] == 0);
    }
    if (onlyDc) {
        // The pass yields s0 everywhere in that case; most columns are like this.
        for (int k = 0; k < 8; ++k) {
            temp[8 * k + u] = s[0];
        }
        return;
    }
    InversePass(s, temp + u, 8);
}

}  // namespace

void InverseTransformPlain(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride) {
    Word temp[64];
    for (int u = 0; u < 8; ++u) {
        InverseColumn(quantised, dequant, u, temp);
    }
    for (int row = 0; row < 8; ++row) {
        Word d[8];
        InversePass(temp + 8 * row, d, 1);
        for (int x = 0; x < 8; ++x) {
            out[row * stride + x] = static_cast<uint8_t>(Signed(d[x] + 127) >> 8);
        }
    }
}
