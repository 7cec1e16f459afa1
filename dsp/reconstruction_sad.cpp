#include "dsp/reconstruction_sad.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

uint32_t ReconstructionSadPortable(const uint8_t current[64], const uint8_t prediction[64],
                                   const uint8_t difference[64])
{
    uint32_t sum = 0;
    for (int i = 0; i < 64; ++i) {
        const int reconstruction = static_cast<uint8_t>(prediction[i] + difference[i]);
        const int error = current[i] - reconstruction;
        sum += static_cast<uint32_t>(error < 0 ? -error : error);
    }
    return sum;
}

#if defined(__SSE2__)

uint32_t ReconstructionSad(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64])
{
    __m128i sums = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i reconstruction =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(prediction + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(difference + i)));
        sums = _mm_add_epi64(
            sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(current + i)), reconstruction));
    }
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}

#else

uint32_t ReconstructionSad(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64])
{
    return ReconstructionSadPortable(current, prediction, difference);
}

#endif
