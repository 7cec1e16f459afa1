// The SSE2 form of the 2x2 upscale: each 8-sample row interleaved with
// itself is the 16 samples of both output rows it covers.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

void Upscale8To16Sse2(const uint8_t block[64], uint8_t *area, ptrdiff_t stride) {
    for (int y = 0; y < 8; ++y) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + 8 * y));
        const __m128i doubled = _mm_unpacklo_epi8(row, row);
        uint8_t *top = area + 2 * y * stride;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(top), doubled);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(top + stride), doubled);
    }
}

#endif  // QUARV_X86_KERNELS
