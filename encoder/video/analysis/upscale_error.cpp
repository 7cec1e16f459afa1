#include "encoder/video/analysis/upscale_error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t Distance(int a, int b)
{
    return static_cast<uint32_t>(a > b ? a - b : b - a);
}

uint32_t AreaMeasure(const uint8_t reconstruction[64], const void *area)
{
    return UpscaleError(reconstruction, static_cast<const uint8_t *>(area));
}

}  // namespace

uint32_t UpscaleErrorPortable(const uint8_t b8[64], const uint8_t a16[256])
{
    uint32_t sum = 0;
    for (int y = 0; y < 8; ++y) {
        const uint8_t *top = a16 + 32 * y;
        const uint8_t *bottom = top + 16;
        for (int x = 0; x < 8; ++x) {
            const int p = b8[8 * y + x];
            sum += Distance(p, top[2 * x]) + Distance(p, top[2 * x + 1]) + Distance(p, bottom[2 * x]) +
                   Distance(p, bottom[2 * x + 1]);
        }
    }
    return sum;
}

ErrorMeasure AreaErrorMeasure(const uint8_t area[256])
{
    return ErrorMeasure{AreaMeasure, area};
}

#if defined(__SSE2__)

// Each 8-sample row, its samples doubled side by side, against the two
// 16-sample rows it covers.
uint32_t UpscaleError(const uint8_t b8[64], const uint8_t a16[256])
{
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

#else

uint32_t UpscaleError(const uint8_t b8[64], const uint8_t a16[256])
{
    return UpscaleErrorPortable(b8, a16);
}

#endif
