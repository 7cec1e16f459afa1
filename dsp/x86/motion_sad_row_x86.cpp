// The multiple-SAD forms of the motion row search: the SADs of every offset
// of the row, 8 positions per step.
#include "dsp/x86/x86_forms.h"

#include <cstring>

#if defined(QUARV_X86_KERNELS)
#include <immintrin.h>

#include "dsp/bounded_motion_row.h"

namespace {

// 16 reference bytes from p, of which the first valid ones matter. Near the
// end of the plane only those are read: a whole load could leave it.
QUARV_TARGET_SSE41 inline __m128i LoadReference(const uint8_t *p, int valid, const uint8_t *end) {
    if (end - p >= 16) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    uint8_t bytes[16] = {};
    memcpy(bytes, p, static_cast<size_t>(valid));
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
}

// Stores the positions of a group of 8 and folds them into the running
// minimum; lanes past the last position take no part in it.
QUARV_TARGET_SSE41 inline __m128i StoreGroup(__m128i total, int positions, uint16_t *sads, __m128i smallest) {
    uint16_t lanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), total);
    memcpy(sads, lanes, static_cast<size_t>(positions) * sizeof lanes[0]);
    const __m128i used =
        _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(positions + 1)), _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8));
    return _mm_min_epu16(smallest, _mm_or_si128(total, _mm_andnot_si128(used, _mm_set1_epi16(-1))));
}

QUARV_TARGET_SSE41 inline uint32_t Smallest(__m128i smallest) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(smallest)) & 0xFFFF);
}

// The first offset of the row with the smallest SAD, in visiting order, if
// that SAD is below the best.
inline int TakeRowBest(const MotionRow &row, const uint16_t sads[32], uint32_t rowBest, uint32_t *bestSad) {
    if (rowBest >= *bestSad) {
        return -1;
    }
    *bestSad = rowBest;
    for (int i = row.zeroAt; i < row.count; ++i) {
        if (sads[i] == rowBest) {
            return i;
        }
    }
    int i = 0;
    while (sads[i] != rowBest) {
        ++i;
    }
    return i;
}

}  // namespace

// mpsadbw gives the SADs of 4 block bytes against 8 consecutive positions;
// the left and right halves of each block row make the row's 8 SADs (imm 0:
// block bytes 0..3 against reference bytes 0..10; imm 5: block bytes 4..7
// against reference bytes 4..14). Sums stay below 8 x 8 x 255, within the
// 16-bit lanes.
QUARV_TARGET_SSE41 uint32_t MotionSadRowSse41(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                                              ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count,
                                              uint16_t *sads) {
    __m128i rows[8];
    for (int r = 0; r < 8; ++r) {
        rows[r] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + r * blockStride));
    }
    __m128i smallest = _mm_set1_epi16(-1);
    for (int first = 0; first < count; first += 8) {
        const int positions = count - first < 8 ? count - first : 8;
        __m128i total = _mm_setzero_si128();
        for (int r = 0; r < 8; ++r) {
            const __m128i window = LoadReference(reference + r * referenceStride + first, positions + 7, referenceEnd);
            total = _mm_add_epi16(total, _mm_mpsadbw_epu8(window, rows[r], 0));
            total = _mm_add_epi16(total, _mm_mpsadbw_epu8(window, rows[r], 5));
        }
        smallest = StoreGroup(total, positions, sads + first, smallest);
    }
    return Smallest(smallest);
}

#if defined(QUARV_AVX2_KERNELS)

// The 256-bit instruction works on its two 128-bit halves apart, each with
// its own 3-bit selector: block rows r and r + 1 go side by side.
QUARV_TARGET_AVX2 uint32_t MotionSadRowAvx2(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                                            ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count,
                                            uint16_t *sads) {
    __m256i rowPairs[4];
    for (int r = 0; r < 8; r += 2) {
        rowPairs[r / 2] =
            _mm256_set_m128i(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + (r + 1) * blockStride)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + r * blockStride)));
    }
    __m128i smallest = _mm_set1_epi16(-1);
    for (int first = 0; first < count; first += 8) {
        const int positions = count - first < 8 ? count - first : 8;
        __m256i total = _mm256_setzero_si256();
        for (int r = 0; r < 8; r += 2) {
            const uint8_t *p = reference + r * referenceStride + first;
            const __m256i windows = _mm256_set_m128i(LoadReference(p + referenceStride, positions + 7, referenceEnd),
                                                     LoadReference(p, positions + 7, referenceEnd));
            total = _mm256_add_epi16(total, _mm256_mpsadbw_epu8(windows, rowPairs[r / 2], 0));
            total = _mm256_add_epi16(total, _mm256_mpsadbw_epu8(windows, rowPairs[r / 2], 0x2D));
        }
        const __m128i rowsTotal = _mm_add_epi16(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
        smallest = StoreGroup(rowsTotal, positions, sads + first, smallest);
    }
    return Smallest(smallest);
}

QUARV_TARGET_AVX2 int SearchMotionRowAvx2(const MotionRow &row, uint32_t *bestSad) {
    uint16_t sads[32];
    const uint32_t rowBest =
        MotionSadRowAvx2(row.block, row.stride, row.reference, row.stride, row.referenceEnd, row.count, sads);
    return TakeRowBest(row, sads, rowBest, bestSad);
}

#endif  // QUARV_AVX2_KERNELS

QUARV_TARGET_SSE41 int SearchMotionRowSse41(const MotionRow &row, uint32_t *bestSad) {
    uint16_t sads[32];
    const uint32_t rowBest =
        MotionSadRowSse41(row.block, row.stride, row.reference, row.stride, row.referenceEnd, row.count, sads);
    return TakeRowBest(row, sads, rowBest, bestSad);
}

int SearchMotionRowSse2(const MotionRow &row, uint32_t *bestSad) {
    return SearchMotionRowBounded<RowSumBoundsSse2, Sad8x8BoundedSse2>(row, bestSad);
}

#endif  // QUARV_X86_KERNELS
