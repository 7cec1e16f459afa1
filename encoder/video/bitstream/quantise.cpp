#include "encoder/video/bitstream/quantise.h"

#include "encoder/video/bitstream/quant_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int64_t kJustBelowHalf = (int64_t{1} << 29) - 1;

#if defined(__SSE2__)

// Four lanes of the quantiser. The unsigned 32 x 32 -> 64 multiply gives the
// signed product once the row entry is subtracted from the high half of a
// negative coefficient's product (entries are positive); only bits 30..45 of
// the rounded product are kept, and those a logical shift gives alike.
inline __m128i QuantiseLanes(__m128i coefficients, __m128i entries)
{
    const __m128i half = _mm_set_epi32(0, static_cast<int32_t>(kJustBelowHalf), 0, static_cast<int32_t>(kJustBelowHalf));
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

#endif

}  // namespace

void QuantiseRowPortable(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    for (int i = 0; i < 64; ++i) {
        const int64_t scaled = (int64_t{coefficients[i]} * row[i] + kJustBelowHalf) >> 30;
        quantised[i] = static_cast<int16_t>(static_cast<uint16_t>(scaled));
    }
}

#if defined(__SSE2__)

void QuantiseRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    for (int i = 0; i < 64; i += 8) {
        const __m128i *c = reinterpret_cast<const __m128i *>(coefficients + i);
        const __m128i *t = reinterpret_cast<const __m128i *>(row + i);
        const __m128i low = QuantiseLanes(_mm_loadu_si128(c), _mm_loadu_si128(t));
        const __m128i high = QuantiseLanes(_mm_loadu_si128(c + 1), _mm_loadu_si128(t + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(quantised + i), _mm_packs_epi32(low, high));
    }
}

#else

void QuantiseRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseRowPortable(row, coefficients, quantised);
}

#endif

void QuantiseIntra(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseRow(kQuantIntra[quantiser], coefficients, quantised);
}

void QuantiseInter(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseRow(kQuantInter[quantiser], coefficients, quantised);
    if (quantised[0] < kMinInterDc) {
        quantised[0] = kMinInterDc;
    }
}
