// Vector forms of the coefficient group scan and of the bit count from the
// groups.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <immintrin.h>

namespace {

// NonzeroTerm per lane, for factors 3 and 4: c x + 1 + (x == 0 ? -1 : 0).
inline __m128i NonzeroTerms(__m128i x, int factor) {
    const __m128i twice = _mm_add_epi32(x, x);
    const __m128i scaled = factor == 4 ? _mm_add_epi32(twice, twice) : _mm_add_epi32(twice, x);
    return _mm_add_epi32(_mm_add_epi32(scaled, _mm_set1_epi32(1)), _mm_cmpeq_epi32(x, _mm_setzero_si128()));
}

}  // namespace

// Row pair r gives the four cells of cell row r. Bit lengths come from the
// exponent of the float conversion, exact for the 16-bit ors.
void GatherCoefficientGroupsSse2(const int16_t coefficients[64], CoefficientGroups *groups) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i withoutDc = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    const __m128i exponentBias = _mm_set1_epi32(126);
    __m128i zeros = zero;  // -1 per zero coefficient, per lane
    for (int r = 0; r < 4; ++r) {
        __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + 16 * r));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + 16 * r + 8));
        if (r == 0) {
            top = _mm_and_si128(top, withoutDc);
        }
        zeros = _mm_add_epi16(zeros, _mm_add_epi16(_mm_cmpeq_epi16(top, zero), _mm_cmpeq_epi16(bottom, zero)));
        const __m128i rows = _mm_or_si128(_mm_max_epi16(top, _mm_sub_epi16(zero, top)),
                                          _mm_max_epi16(bottom, _mm_sub_epi16(zero, bottom)));
        const __m128i cells = _mm_and_si128(_mm_or_si128(rows, _mm_srli_epi32(rows, 16)), low16);
        const __m128i exponent = _mm_srli_epi32(_mm_castps_si128(_mm_cvtepi32_ps(cells)), 23);
        const __m128i length = _mm_and_si128(_mm_sub_epi32(exponent, exponentBias), _mm_cmpgt_epi32(cells, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(groups->cellLength + 4 * r), length);
    }
    __m128i counts = _mm_madd_epi16(zeros, _mm_set1_epi16(-1));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(1, 0, 3, 2)));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(2, 3, 0, 1)));
    // The masked DC counts among the zeros.
    groups->nonzero = 64 - _mm_cvtsi128_si32(counts);
}

#if defined(QUARV_AVX2_KERNELS)

namespace {

// The cells of two cell rows from the absolute values of their four block
// rows (rows 0, 1 of the first cell row in upper, 2, 3 of the second in
// lower): the lanes are regrouped so one or joins each row pair, which
// leaves the two cell rows' cells in order.
QUARV_TARGET_AVX2 inline void StoreCellLengthsAvx2(__m256i upper, __m256i lower, int32_t *cellLength) {
    const __m256i rows =
        _mm256_or_si256(_mm256_permute2x128_si256(upper, lower, 0x20), _mm256_permute2x128_si256(upper, lower, 0x31));
    const __m256i cells =
        _mm256_and_si256(_mm256_or_si256(rows, _mm256_srli_epi32(rows, 16)), _mm256_set1_epi32(0xFFFF));
    const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(cells)), 23);
    const __m256i length = _mm256_and_si256(_mm256_sub_epi32(exponent, _mm256_set1_epi32(126)),
                                            _mm256_cmpgt_epi32(cells, _mm256_setzero_si256()));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(cellLength), length);
}

}  // namespace

// Two block rows per register; bit lengths from the float exponent as in the
// SSE2 form.
QUARV_TARGET_AVX2 void GatherCoefficientGroupsAvx2(const int16_t coefficients[64], CoefficientGroups *groups) {
    const __m256i *rows = reinterpret_cast<const __m256i *>(coefficients);
    const __m256i withoutDc = _mm256_set_epi16(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0);
    const __m256i a0 = _mm256_abs_epi16(_mm256_and_si256(_mm256_loadu_si256(rows), withoutDc));
    const __m256i a1 = _mm256_abs_epi16(_mm256_loadu_si256(rows + 1));
    const __m256i a2 = _mm256_abs_epi16(_mm256_loadu_si256(rows + 2));
    const __m256i a3 = _mm256_abs_epi16(_mm256_loadu_si256(rows + 3));
    StoreCellLengthsAvx2(a0, a1, groups->cellLength);
    StoreCellLengthsAvx2(a2, a3, groups->cellLength + 8);

    // -1 per zero coefficient, the masked DC among them.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i zeros =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_cmpeq_epi16(a0, zero), _mm256_cmpeq_epi16(a1, zero)),
                         _mm256_add_epi16(_mm256_cmpeq_epi16(a2, zero), _mm256_cmpeq_epi16(a3, zero)));
    const __m256i wide = _mm256_madd_epi16(zeros, _mm256_set1_epi16(-1));
    __m128i counts = _mm_add_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(1, 0, 3, 2)));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(2, 3, 0, 1)));
    groups->nonzero = 64 - _mm_cvtsi128_si32(counts);
}

#endif  // QUARV_AVX2_KERNELS

// CoefficientBitsFromGroupsPlain on the four cell rows at once. Lengths
// are at most 16, so the 16-bit maximum serves the 32-bit lanes.
int CoefficientBitsFromGroupsSse2(const CoefficientGroups &groups) {
    const __m128i *rows = reinterpret_cast<const __m128i *>(groups.cellLength);
    const __m128i r0 = _mm_loadu_si128(rows), r1 = _mm_loadu_si128(rows + 1);
    const __m128i r2 = _mm_loadu_si128(rows + 2), r3 = _mm_loadu_si128(rows + 3);
    const __m128i lanes02 = _mm_set_epi32(0, -1, 0, -1), lane1 = _mm_set_epi32(0, 0, -1, 0);

    __m128i planes = _mm_max_epi16(_mm_max_epi16(r0, r1), _mm_max_epi16(r2, r3));
    planes = _mm_max_epi16(planes, _mm_shuffle_epi32(planes, _MM_SHUFFLE(1, 0, 3, 2)));
    planes = _mm_max_epi16(planes, _mm_shuffle_epi32(planes, _MM_SHUFFLE(2, 3, 0, 1)));

    // The quadrants' twelve cells: the right half of rows 0 and 1, rows 2 and 3.
    const __m128i rightHalf = _mm_set_epi32(-1, -1, 0, 0);
    __m128i sum = _mm_add_epi32(_mm_and_si128(_mm_add_epi32(NonzeroTerms(r0, 3), NonzeroTerms(r1, 3)), rightHalf),
                                _mm_add_epi32(NonzeroTerms(r2, 3), NonzeroTerms(r3, 3)));

    // Quadrant maxima in lanes 0, 1, 2 (the quadrants of cells 8, 2 and 10),
    // their lead cells 4, 1 and 5 in the same lanes, lane 3 empty.
    const __m128i top = _mm_max_epi16(r0, r1), bottom = _mm_max_epi16(r2, r3);
    const __m128i topPairs = _mm_max_epi16(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i bottomPairs = _mm_max_epi16(bottom, _mm_shuffle_epi32(bottom, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i quadrant = _mm_or_si128(_mm_and_si128(bottomPairs, lanes02),
                                          _mm_and_si128(_mm_shuffle_epi32(topPairs, _MM_SHUFFLE(0, 0, 2, 0)), lane1));
    const __m128i lead =
        _mm_or_si128(_mm_and_si128(_mm_shuffle_epi32(r1, _MM_SHUFFLE(0, 1, 0, 0)), lanes02), _mm_and_si128(r0, lane1));
    const __m128i largest = _mm_max_epi16(quadrant, lead);
    sum = _mm_add_epi32(sum, _mm_add_epi32(NonzeroTerms(largest, 4), NonzeroTerms(quadrant, 3)));

    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return 4 + groups.nonzero + 6 * _mm_cvtsi128_si32(planes) + _mm_cvtsi128_si32(sum);
}

#endif  // QUARV_X86_KERNELS
