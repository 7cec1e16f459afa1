#include "encoder/video/kernels/motion_sad_row.h"

#include <cstring>

#include "encoder/video/bitstream/kernel_forms.h"

#if defined(QUARV_X86_KERNELS)
#include <immintrin.h>
#endif

bool MotionSadRowAvailable()
{
    return KernelFormRuns(KERNEL_SSE41);
}

#if defined(QUARV_X86_KERNELS)

namespace {

// 16 reference bytes from p, of which the first valid ones matter. Near the
// end of the plane only those are read: a whole load could leave it.
QUARV_TARGET_SSE41 inline __m128i LoadReference(const uint8_t *p, int valid, const uint8_t *end)
{
    if (end - p >= 16) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    uint8_t bytes[16] = {};
    memcpy(bytes, p, static_cast<size_t>(valid));
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
}

}  // namespace

// mpsadbw gives the SADs of 4 block bytes against 8 consecutive positions;
// the left and right halves of each block row make the row's 8 SADs. Sums
// stay below 8 x 8 x 255, within the 16-bit lanes.
QUARV_TARGET_SSE41 uint32_t MotionSadRow(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                                         ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count,
                                         uint16_t *sads)
{
    __m128i rows[8];
    for (int r = 0; r < 8; ++r) {
        rows[r] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + r * blockStride));
    }
    __m128i smallest = _mm_set1_epi16(-1);
    for (int first = 0; first < count; first += 8) {
        // Positions first..first + 7 read bytes first..first + 14 of each row.
        const int positions = count - first < 8 ? count - first : 8;
        const int valid = positions + 7;
        __m128i total = _mm_setzero_si128();
        for (int r = 0; r < 8; ++r) {
            const __m128i window = LoadReference(reference + r * referenceStride + first, valid, referenceEnd);
            total = _mm_add_epi16(total, _mm_mpsadbw_epu8(window, rows[r], 0));
            total = _mm_add_epi16(total, _mm_mpsadbw_epu8(window, rows[r], 5));
        }
        uint16_t lanes[8];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), total);
        memcpy(sads + first, lanes, static_cast<size_t>(positions) * sizeof lanes[0]);
        // Lanes past the last position take no part in the minimum.
        const __m128i used = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(positions + 1)),
                                             _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8));
        smallest = _mm_min_epu16(smallest, _mm_or_si128(total, _mm_andnot_si128(used, _mm_set1_epi16(-1))));
    }
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(smallest)) & 0xFFFF);
}

#else

uint32_t MotionSadRow(const uint8_t *, ptrdiff_t, const uint8_t *, ptrdiff_t, const uint8_t *, int, uint16_t *)
{
    return 0;
}

#endif
