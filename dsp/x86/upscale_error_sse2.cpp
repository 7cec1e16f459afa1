// The SSE2 form of the upscale error.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

// Each 8-sample row, its samples doubled side by side, against the two
// 16-sample rows it covers.
uint32_t UpscaleErrorSse2(const uint8_t b8[64], const uint8_t a16[256]) {
    __m128i sums = _mm_setzero_si128();
    for (int y = 0; y < 8; ++y) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b8 + 8 * y));
        const __m128i doubled = _mm_unpacklo_epi8(row, row);
        const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a16 + 32 * y));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a16 + 32 * y + 16));
        sums = _mm_add_epi64(sums, _mm_add_epi64(_mm_sad_epu8(doubled, top), _mm_sad_epu8(doubled, bottom)));
    }
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8))));
}

#endif  // QUARV_X86_KERNELS
