// The SSE2 form of the row-sum bounds: 8 window positions per register.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

uint32_t RowSumBoundsSse2(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride, int groups,
                          uint32_t limit, uint16_t *bounds) {
    // Row sums reach 2040 and a bound 8 x 2040 = 16320: unsigned 16-bit
    // lanes hold every step, and |a - b| is the or of the two saturated
    // differences. Bounds stay below 32768, so against a limit clamped
    // there a signed comparison gives the same answer.
    __m128i block[8];
    for (int r = 0; r < 8; ++r) {
        block[r] = _mm_set1_epi16(static_cast<short>(blockRowSums[r]));
    }
    const __m128i clampedLimit = _mm_set1_epi16(static_cast<short>(limit < 32767 ? limit : 32767));
    uint32_t below = 0;
    for (int group = 0; group < groups; ++group) {
        __m128i total = _mm_setzero_si128();
        for (int r = 0; r < 8; ++r) {
            const __m128i window =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(windowRowSums + r * stride + 8 * group));
            total =
                _mm_add_epi16(total, _mm_or_si128(_mm_subs_epu16(block[r], window), _mm_subs_epu16(window, block[r])));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bounds + 8 * group), total);
        const __m128i lanes = _mm_packs_epi16(_mm_cmplt_epi16(total, clampedLimit), _mm_setzero_si128());
        below |= static_cast<uint32_t>(_mm_movemask_epi8(lanes)) << (8 * group);
    }
    return below;
}

#endif  // QUARV_X86_KERNELS
