#include "encoder/video/bitstream/inverse_transform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The transform's 32-bit wrapping arithmetic is done on unsigned words, which
// wrap without undefined behaviour; only products and shifts need the signed
// view. Coefficients from the quantisers stay far from the wrap.
using Word = uint32_t;

inline int32_t Signed(Word a)
{
    return static_cast<int32_t>(a);
}

// The 32-bit product a * k shifted right by 11 with sign.
inline Word MulShift(Word a, int32_t k)
{
    const Word product = static_cast<Word>(int64_t{Signed(a)} * k);
    return static_cast<Word>(Signed(product) >> 11);
}

// One inverse pass over s[0..7]; results go to d[0], d[step], ..., d[7 * step].
void InversePass(const Word s[8], Word *d, int step)
{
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
void InverseColumn(const int16_t quantised[64], const int32_t dequant[64], int u, Word temp[64])
{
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

#if defined(__SSE2__)

// The low 32 bits of each lane's product: the wrapping product of the plain
// form, whatever the signs (the low half of a product does not depend on
// them, so the unsigned 32 x 32 -> 64 multiply serves).
inline __m128i MulLow32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i MulShiftLanes(__m128i a, __m128i k)
{
    return _mm_srai_epi32(MulLow32(a, k), 11);
}

// A constant in every lane: its odd lanes already sit where the odd products
// need them.
inline __m128i MulShiftConstant(__m128i a, int32_t k)
{
    const __m128i constant = _mm_set1_epi32(k);
    const __m128i even = _mm_mul_epu32(a, constant);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), constant);
    const __m128i product = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                               _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    return _mm_srai_epi32(product, 11);
}

// InversePass on four lanes at once: v[k] holds input k of every lane, and
// receives output k.
inline void InversePassLanes(__m128i v[8])
{
    const __m128i s0 = v[0], s1 = v[1], s2 = v[2], s3 = v[3];
    const __m128i s4 = v[4], s5 = v[5], s6 = v[6], s7 = v[7];

    const __m128i a0 = _mm_add_epi32(s0, s4), a1 = _mm_sub_epi32(s0, s4), a2 = _mm_add_epi32(s2, s6);
    const __m128i a3 = _mm_sub_epi32(MulShiftConstant(_mm_sub_epi32(s2, s6), 2896), a2);
    const __m128i a4 = _mm_add_epi32(s5, s3), a5 = _mm_sub_epi32(s5, s3);
    const __m128i a6 = _mm_add_epi32(s1, s7), a7 = _mm_sub_epi32(s1, s7);

    const __m128i b0 = _mm_add_epi32(a4, a6);
    const __m128i b1 = MulShiftConstant(_mm_add_epi32(a5, a7), 3784);
    const __m128i b2 = _mm_add_epi32(_mm_sub_epi32(MulShiftConstant(a5, -5352), b0), b1);
    const __m128i b3 = _mm_sub_epi32(MulShiftConstant(_mm_sub_epi32(a6, a4), 2896), b2);
    const __m128i b4 = _mm_sub_epi32(_mm_add_epi32(MulShiftConstant(a7, 2217), b3), b1);

    const __m128i even0 = _mm_add_epi32(a0, a2), even1 = _mm_add_epi32(a1, a3);
    const __m128i even2 = _mm_sub_epi32(a1, a3), even3 = _mm_sub_epi32(a0, a2);
    v[0] = _mm_add_epi32(even0, b0);
    v[1] = _mm_add_epi32(even1, b2);
    v[2] = _mm_add_epi32(even2, b3);
    v[3] = _mm_sub_epi32(even3, b4);
    v[4] = _mm_add_epi32(even3, b4);
    v[5] = _mm_sub_epi32(even2, b3);
    v[6] = _mm_sub_epi32(even1, b2);
    v[7] = _mm_sub_epi32(even0, b0);
}

inline void Transpose4(__m128i v[4])
{
    const __m128i ab0 = _mm_unpacklo_epi32(v[0], v[1]), ab1 = _mm_unpackhi_epi32(v[0], v[1]);
    const __m128i cd0 = _mm_unpacklo_epi32(v[2], v[3]), cd1 = _mm_unpackhi_epi32(v[2], v[3]);
    v[0] = _mm_unpacklo_epi64(ab0, cd0);
    v[1] = _mm_unpackhi_epi64(ab0, cd0);
    v[2] = _mm_unpacklo_epi64(ab1, cd1);
    v[3] = _mm_unpackhi_epi64(ab1, cd1);
}

// Dequantises the four columns from `first` on, row k into v[k].
inline void DequantiseColumns(const int16_t quantised[64], const int32_t dequant[64], int first, __m128i v[8])
{
    for (int k = 0; k < 8; ++k) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(quantised + 8 * k + first));
        const __m128i widened = _mm_srai_epi32(_mm_unpacklo_epi16(row, row), 16);
        v[k] = MulShiftLanes(widened, _mm_loadu_si128(reinterpret_cast<const __m128i *>(dequant + 8 * k + first)));
    }
}

// Rows first..first + 3 of the row pass, from the column pass results of the
// left (columns 0..3) and right halves; the pass runs down the rows' lanes
// after a transpose, and a second transpose gives back the output rows.
inline void InverseRows(const __m128i left[8], const __m128i right[8], int first, uint8_t *out, ptrdiff_t stride)
{
    __m128i v[8] = {left[first], left[first + 1], left[first + 2], left[first + 3],
                    right[first], right[first + 1], right[first + 2], right[first + 3]};
    Transpose4(v);
    Transpose4(v + 4);
    InversePassLanes(v);
    const __m128i bias = _mm_set1_epi32(127), lowByte = _mm_set1_epi32(0xFF);
    for (int x = 0; x < 8; ++x) {
        // Only the low 8 bits of the signed shift are kept, and those a
        // logical shift gives alike; masking lets the packs below keep them.
        v[x] = _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(v[x], bias), 8), lowByte);
    }
    Transpose4(v);
    Transpose4(v + 4);
    for (int j = 0; j < 4; ++j) {
        const __m128i words = _mm_packs_epi32(v[j], v[4 + j]);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + (first + j) * stride), _mm_packus_epi16(words, words));
    }
}

#endif

}  // namespace

#if defined(__SSE2__)

void InverseTransform(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                      ptrdiff_t stride)
{
    __m128i left[8], right[8];
    DequantiseColumns(quantised, dequant, 0, left);
    DequantiseColumns(quantised, dequant, 4, right);
    InversePassLanes(left);
    InversePassLanes(right);
    InverseRows(left, right, 0, out, stride);
    InverseRows(left, right, 4, out, stride);
}

#else

void InverseTransform(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                      ptrdiff_t stride)
{
    InverseTransformPortable(quantised, dequant, out, stride);
}

#endif

void InverseTransformPortable(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                              ptrdiff_t stride)
{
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
