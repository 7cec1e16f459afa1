// The byte shuffle looks up 16 indices of a 16-entry table at once. It came
// with SSSE3, which every SSE4.1 processor has.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <immintrin.h>

QUARV_TARGET_SSE41 void TranslateBytesSse41(const uint8_t table[16], const uint8_t indices[kTranslatedBytes],
                                            uint8_t out[kTranslatedBytes]) {
    const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i *>(table));
    const __m128i low = _mm_set1_epi8(15);
    for (int i = 0; i < kTranslatedBytes; i += 16) {
        const __m128i at = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(indices + i)), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_shuffle_epi8(entries, at));
    }
}

#endif  // QUARV_X86_KERNELS
