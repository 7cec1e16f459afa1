// The SSE2 forms of the SADs: psadbw sums 8 absolute differences at once.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

namespace {

// Two 8-byte rows side by side in one register.
inline __m128i LoadRowPair(const uint8_t *p, ptrdiff_t stride) {
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride));
    return _mm_unpacklo_epi64(top, bottom);
}

// The two 64-bit lanes of psadbw hold one partial sum each.
inline uint32_t LaneTotal(__m128i sums) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8))));
}

inline __m128i SadRows(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, int firstRow) {
    __m128i sums = _mm_setzero_si128();
    for (int row = firstRow; row < firstRow + 4; row += 2) {
        sums = _mm_add_epi64(
            sums, _mm_sad_epu8(LoadRowPair(a + row * strideA, strideA), LoadRowPair(b + row * strideB, strideB)));
    }
    return sums;
}

}  // namespace

uint32_t Sad8x8Sse2(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB) {
    return LaneTotal(_mm_add_epi64(SadRows(a, strideA, b, strideB, 0), SadRows(a, strideA, b, strideB, 4)));
}

// psadbw leaves the sum of each row of a pair in its own lane, so the eight
// row sums come out of four instructions and the row-by-row stop is kept
// exactly: the result equals the plain form's, partial sums included.
uint32_t Sad8x8BoundedSse2(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, uint32_t bound) {
    alignas(16) uint64_t rowSums[8];
    for (int row = 0; row < 8; row += 2) {
        _mm_store_si128(reinterpret_cast<__m128i *>(rowSums + row),
                        _mm_sad_epu8(LoadRowPair(a + row * strideA, strideA), LoadRowPair(b + row * strideB, strideB)));
    }
    uint32_t sum = 0;
    for (int row = 0; row < 8 && sum <= bound; ++row) {
        sum += static_cast<uint32_t>(rowSums[row]);
    }
    return sum;
}

uint32_t Sad8x8ValueSse2(const uint8_t *a, ptrdiff_t stride, uint8_t value) {
    const __m128i fill = _mm_set1_epi8(static_cast<char>(value));
    __m128i sums = _mm_setzero_si128();
    for (int row = 0; row < 8; row += 2) {
        sums = _mm_add_epi64(sums, _mm_sad_epu8(LoadRowPair(a + row * stride, stride), fill));
    }
    return LaneTotal(sums);
}

#endif  // QUARV_X86_KERNELS
