// Vector forms of the inverse transform. The passes are written once on GCC
// vector types: lanes are 32-bit words that wrap like the plain form's, and
// each form's instruction set decides how a product is formed (SSE2 has no
// 32-bit multiply and builds it from 32 x 32 -> 64 products, SSE4.1 and AVX2
// have one).
#include "dsp/x86/transpose_avx2.h"
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <immintrin.h>

#define QUARV_ALWAYS_INLINE __attribute__((always_inline)) inline

// The lane helpers are always inlined, so no vector crosses a call and the
// calling convention of 256-bit arguments outside AVX functions never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using Word4 = uint32_t __attribute__((vector_size(16)));
using Signed4 = int32_t __attribute__((vector_size(16)));
using Word8 = uint32_t __attribute__((vector_size(32)));
using Signed8 = int32_t __attribute__((vector_size(32)));

template <typename Word, typename Signed>
struct LaneTypes {
    using WordLanes = Word;
    using SignedLanes = Signed;
};
using Lanes4 = LaneTypes<Word4, Signed4>;
using Lanes8 = LaneTypes<Word8, Signed8>;

// The 32-bit wrapping product a * k shifted right by 11 with sign, per lane.
template <typename L, typename K>
QUARV_ALWAYS_INLINE typename L::WordLanes MulShift(typename L::WordLanes a, K k) {
    using Signed = typename L::SignedLanes;
    using Word = typename L::WordLanes;
    return reinterpret_cast<Word>(reinterpret_cast<Signed>(a * k) >> 11);
}

// The plain form's pass on every lane at once: v[k] holds input k of every
// lane, and receives output k.
template <typename L>
QUARV_ALWAYS_INLINE void InversePassLanes(typename L::WordLanes v[8]) {
    using Word = typename L::WordLanes;
    const Word s0 = v[0], s1 = v[1], s2 = v[2], s3 = v[3];
    const Word s4 = v[4], s5 = v[5], s6 = v[6], s7 = v[7];

    const Word a0 = s0 + s4, a1 = s0 - s4, a2 = s2 + s6;
    const Word a3 = MulShift<L>(s2 - s6, 2896u /* 1.414213562 * 2048 */) - a2;
    const Word a4 = s5 + s3, a5 = s5 - s3, a6 = s1 + s7, a7 = s1 - s7;

    const Word b0 = a4 + a6;
    const Word b1 = MulShift<L>(a5 + a7, 3784u /* 1.847759065 * 2048 */);
    const Word b2 = MulShift<L>(a5, static_cast<uint32_t>(-5352) /* -2.613125930 * 2048 */) - b0 + b1;
    const Word b3 = MulShift<L>(a6 - a4, 2896u /* 1.414213562 * 2048 */) - b2;
    const Word b4 = MulShift<L>(a7, 2217u /* 1.082392200 * 2048 */) + b3 - b1;

    const Word even0 = a0 + a2, even1 = a1 + a3, even2 = a1 - a3, even3 = a0 - a2;
    v[0] = even0 + b0;
    v[1] = even1 + b2;
    v[2] = even2 + b3;
    v[3] = even3 - b4;
    v[4] = even3 + b4;
    v[5] = even2 - b3;
    v[6] = even1 - b2;
    v[7] = even0 - b0;
}

// ---- Four lanes (SSE2, SSE4.1): the block as a left and a right half.

QUARV_ALWAYS_INLINE Word4 AsWords(__m128i a) { return reinterpret_cast<Word4>(a); }

QUARV_ALWAYS_INLINE __m128i AsVector(Word4 a) { return reinterpret_cast<__m128i>(a); }

QUARV_ALWAYS_INLINE void Transpose4(Word4 v[4]) {
    const __m128i ab0 = _mm_unpacklo_epi32(AsVector(v[0]), AsVector(v[1]));
    const __m128i ab1 = _mm_unpackhi_epi32(AsVector(v[0]), AsVector(v[1]));
    const __m128i cd0 = _mm_unpacklo_epi32(AsVector(v[2]), AsVector(v[3]));
    const __m128i cd1 = _mm_unpackhi_epi32(AsVector(v[2]), AsVector(v[3]));
    v[0] = AsWords(_mm_unpacklo_epi64(ab0, cd0));
    v[1] = AsWords(_mm_unpackhi_epi64(ab0, cd0));
    v[2] = AsWords(_mm_unpacklo_epi64(ab1, cd1));
    v[3] = AsWords(_mm_unpackhi_epi64(ab1, cd1));
}

// Dequantises the four columns from `first` on, row k into v[k].
QUARV_ALWAYS_INLINE void DequantiseColumns(const int16_t quantised[64], const int32_t dequant[64], int first,
                                           Word4 v[8]) {
    for (int k = 0; k < 8; ++k) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(quantised + 8 * k + first));
        const __m128i widened = _mm_srai_epi32(_mm_unpacklo_epi16(row, row), 16);
        const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dequant + 8 * k + first));
        v[k] = MulShift<Lanes4>(AsWords(widened), AsWords(entries));
    }
}

// Rows first..first + 3 of the row pass, from the column pass results of the
// left (columns 0..3) and right halves; the pass runs down the rows' lanes
// after a transpose, and a second transpose gives back the output rows.
QUARV_ALWAYS_INLINE void InverseRows(const Word4 left[8], const Word4 right[8], int first, uint8_t *out,
                                     ptrdiff_t stride) {
    Word4 v[8] = {left[first],  left[first + 1],  left[first + 2],  left[first + 3],
                  right[first], right[first + 1], right[first + 2], right[first + 3]};
    Transpose4(v);
    Transpose4(v + 4);
    InversePassLanes<Lanes4>(v);
    for (int x = 0; x < 8; ++x) {
        // Only the low 8 bits of the signed shift are kept, and those a
        // logical shift gives alike; masking lets the packs below keep them.
        v[x] = ((v[x] + 127u) >> 8) & 0xFFu;
    }
    Transpose4(v);
    Transpose4(v + 4);
    for (int j = 0; j < 4; ++j) {
        const __m128i words = _mm_packs_epi32(AsVector(v[j]), AsVector(v[4 + j]));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + (first + j) * stride), _mm_packus_epi16(words, words));
    }
}

QUARV_ALWAYS_INLINE void InverseTransform4(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                                           ptrdiff_t stride) {
    Word4 left[8], right[8];
    DequantiseColumns(quantised, dequant, 0, left);
    DequantiseColumns(quantised, dequant, 4, right);
    InversePassLanes<Lanes4>(left);
    InversePassLanes<Lanes4>(right);
    InverseRows(left, right, 0, out, stride);
    InverseRows(left, right, 4, out, stride);
}

}  // namespace

void InverseTransformSse2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride) {
    InverseTransform4(quantised, dequant, out, stride);
}

QUARV_TARGET_SSE41 void InverseTransformSse41(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                                              ptrdiff_t stride) {
    InverseTransform4(quantised, dequant, out, stride);
}

#endif  // QUARV_X86_KERNELS

#if defined(QUARV_AVX2_KERNELS)

namespace {

// ---- Eight lanes (AVX2): a whole row per register.

QUARV_TARGET_AVX2 QUARV_ALWAYS_INLINE Word8 AsWords(__m256i a) { return reinterpret_cast<Word8>(a); }

QUARV_TARGET_AVX2 QUARV_ALWAYS_INLINE __m256i AsVector(Word8 a) { return reinterpret_cast<__m256i>(a); }

// v[x] holds output column x, lane r row r; stores the output rows.
QUARV_TARGET_AVX2 QUARV_ALWAYS_INLINE void StoreColumns(const Word8 v[8], uint8_t *out, ptrdiff_t stride) {
    __m256i bytes[8];
    for (int x = 0; x < 8; ++x) {
        // Only the low 8 bits of the signed shift are kept, and those a
        // logical shift gives alike; masking lets the packs below keep them.
        bytes[x] = AsVector(((v[x] + 127u) >> 8) & 0xFFu);
    }
    // Each half of `left` holds columns 0..3 of four rows, a column per four
    // bytes; the shuffle makes that a row per four bytes.
    // clang-format off
    const __m256i rowsOfColumns = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                                   0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    // clang-format on
    const __m256i left = _mm256_shuffle_epi8(
        _mm256_packus_epi16(_mm256_packus_epi32(bytes[0], bytes[1]), _mm256_packus_epi32(bytes[2], bytes[3])),
        rowsOfColumns);
    const __m256i right = _mm256_shuffle_epi8(
        _mm256_packus_epi16(_mm256_packus_epi32(bytes[4], bytes[5]), _mm256_packus_epi32(bytes[6], bytes[7])),
        rowsOfColumns);
    // Rows 0, 1 | 4, 5 and rows 2, 3 | 6, 7.
    const __m256i rows0145 = _mm256_unpacklo_epi32(left, right);
    const __m256i rows2367 = _mm256_unpackhi_epi32(left, right);
    if (stride == 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_permute2x128_si256(rows0145, rows2367, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 32), _mm256_permute2x128_si256(rows0145, rows2367, 0x31));
        return;
    }
    const __m128i pairs[4] = {_mm256_castsi256_si128(rows0145), _mm256_castsi256_si128(rows2367),
                              _mm256_extracti128_si256(rows0145, 1), _mm256_extracti128_si256(rows2367, 1)};
    for (int p = 0; p < 4; ++p) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 2 * p * stride), pairs[p]);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + (2 * p + 1) * stride),
                         _mm_unpackhi_epi64(pairs[p], pairs[p]));
    }
}

}  // namespace

QUARV_TARGET_AVX2 void InverseTransformAvx2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                                            ptrdiff_t stride) {
    Word8 v[8];
    for (int k = 0; k < 8; ++k) {
        const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i *>(quantised + 8 * k));
        const __m256i entries = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dequant + 8 * k));
        v[k] = MulShift<Lanes8>(AsWords(_mm256_cvtepi16_epi32(row)), AsWords(entries));
    }
    InversePassLanes<Lanes8>(v);
    Transpose8x8(reinterpret_cast<__m256i *>(v));
    InversePassLanes<Lanes8>(v);
    StoreColumns(v, out, stride);
}

#endif  // QUARV_AVX2_KERNELS
