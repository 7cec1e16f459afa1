// The SSE2 form of the reconstruction SAD: 16 samples per step.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

// Sums over the 64 samples the absolute difference between current and prediction plus difference,
// where the byte add wraps modulo 256.
uint32_t ReconstructionSadSse2(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64]) {
    __m128i sums = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i reconstruction = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(prediction + i)),
                                                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(difference + i)));
        // Each SAD gives two 64-bit lane sums of eight bytes each, and the total is at most 64 x
        // 255 = 16320.
        sums = _mm_add_epi64(
            sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(current + i)), reconstruction));
    }
    // Adds the low 32 bits of both lane sums.
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}

#endif  // QUARV_X86_KERNELS
