// Vector forms of the quantiser. Each lane needs bits 30..45 of the 64-bit
// product plus the rounding term; the forms differ in how they get the
// signed product.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <immintrin.h>

namespace {

constexpr int64_t kJustBelowHalf = (int64_t{1} << 29) - 1;

// Four lanes on SSE2. The unsigned 32 x 32 -> 64 multiply gives the signed
// product once the row entry is subtracted from the high half of a negative
// coefficient's product (entries are positive); only bits 30..45 of the
// rounded product are kept, and those a logical shift gives alike.
inline __m128i QuantiseLanesSse2(__m128i coefficients, __m128i entries) {
    const __m128i half =
        _mm_set_epi32(0, static_cast<int32_t>(kJustBelowHalf), 0, static_cast<int32_t>(kJustBelowHalf));
    const __m128i highHalves = _mm_set_epi32(-1, 0, -1, 0);
    const __m128i correction = _mm_and_si128(_mm_srai_epi32(coefficients, 31), entries);
    __m128i even = _mm_mul_epu32(coefficients, entries);
    __m128i odd = _mm_mul_epu32(_mm_srli_epi64(coefficients, 32), _mm_srli_epi64(entries, 32));
    even = _mm_sub_epi64(even, _mm_slli_epi64(correction, 32));
    odd = _mm_sub_epi64(odd, _mm_and_si128(correction, highHalves));
    even = _mm_srli_epi64(_mm_add_epi64(even, half), 30);
    odd = _mm_srli_epi64(_mm_add_epi64(odd, half), 30);
    const __m128i lanes = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                             _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    // The low 16 bits, sign-extended, so that the saturating pack keeps them.
    return _mm_srai_epi32(_mm_slli_epi32(lanes, 16), 16);
}

// Four lanes on SSE4.1, which multiplies signed words: the even lanes' rounded
// products shifted down and the odd lanes' shifted up leave bits 30..61 in
// the 32-bit lane where each belongs. Bits 16..31 of a lane are left over.
QUARV_TARGET_SSE41 inline __m128i QuantiseLanesSse41(__m128i coefficients, __m128i entries) {
    const __m128i half = _mm_set1_epi64x(kJustBelowHalf);
    const __m128i even = _mm_mul_epi32(coefficients, entries);
    const __m128i odd = _mm_mul_epi32(_mm_srli_epi64(coefficients, 32), _mm_srli_epi64(entries, 32));
    return _mm_blend_epi16(_mm_srli_epi64(_mm_add_epi64(even, half), 30), _mm_slli_epi64(_mm_add_epi64(odd, half), 2),
                           0xCC);
}

}  // namespace

void QuantiseRowSse2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]) {
    for (int i = 0; i < 64; i += 8) {
        const __m128i *c = reinterpret_cast<const __m128i *>(coefficients + i);
        const __m128i *t = reinterpret_cast<const __m128i *>(row + i);
        const __m128i low = QuantiseLanesSse2(_mm_loadu_si128(c), _mm_loadu_si128(t));
        const __m128i high = QuantiseLanesSse2(_mm_loadu_si128(c + 1), _mm_loadu_si128(t + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(quantised + i), _mm_packs_epi32(low, high));
    }
}

QUARV_TARGET_SSE41 void QuantiseRowSse41(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]) {
    // Masked to their low 16 bits, lanes pass the unsigned saturating pack
    // unchanged.
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    for (int i = 0; i < 64; i += 8) {
        const __m128i *c = reinterpret_cast<const __m128i *>(coefficients + i);
        const __m128i *t = reinterpret_cast<const __m128i *>(row + i);
        const __m128i low = QuantiseLanesSse41(_mm_loadu_si128(c), _mm_loadu_si128(t));
        const __m128i high = QuantiseLanesSse41(_mm_loadu_si128(c + 1), _mm_loadu_si128(t + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(quantised + i),
                         _mm_packus_epi32(_mm_and_si128(low, low16), _mm_and_si128(high, low16)));
    }
}

#endif  // QUARV_X86_KERNELS

#if defined(QUARV_AVX2_KERNELS)

namespace {

// QuantiseLanesSse41 on eight lanes.
QUARV_TARGET_AVX2 inline __m256i QuantiseLanesAvx2(__m256i coefficients, __m256i entries) {
    const __m256i half = _mm256_set1_epi64x(kJustBelowHalf);
    const __m256i even = _mm256_mul_epi32(coefficients, entries);
    const __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(coefficients, 32), _mm256_srli_epi64(entries, 32));
    return _mm256_blend_epi32(_mm256_srli_epi64(_mm256_add_epi64(even, half), 30),
                              _mm256_slli_epi64(_mm256_add_epi64(odd, half), 2), 0xAA);
}

}  // namespace

QUARV_TARGET_AVX2 void QuantiseRowAvx2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]) {
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    for (int i = 0; i < 64; i += 16) {
        const __m256i *c = reinterpret_cast<const __m256i *>(coefficients + i);
        const __m256i *t = reinterpret_cast<const __m256i *>(row + i);
        const __m256i low = QuantiseLanesAvx2(_mm256_loadu_si256(c), _mm256_loadu_si256(t));
        const __m256i high = QuantiseLanesAvx2(_mm256_loadu_si256(c + 1), _mm256_loadu_si256(t + 1));
        // The pack works within 128-bit halves: lanes 0..3 of low, 0..3 of
        // high | 4..7 of low, 4..7 of high; the permute puts them in order.
        const __m256i packed = _mm256_packus_epi32(_mm256_and_si256(low, low16), _mm256_and_si256(high, low16));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(quantised + i),
                            _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
}

#endif  // QUARV_AVX2_KERNELS
