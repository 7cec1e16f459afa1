// The SSE2 forms of the 64-byte row scans of byte_row64.h, giving exactly
// the plain forms' results; inline, for the SSE2 forms of the kernels made
// of them.
#pragma once

#include <cstdint>

#include "dsp/byte_row64.h"
#include "dsp/x86/target_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

// SSE2 has no unsigned byte compare, so the saturating r - limit is zero exactly where r <= limit.
// The movemask of that equality gives one bit per byte, and part p's 16 bits go to bits
// 16p..16p+15. Only the low byte of limit is broadcast.
inline uint64_t BytesAtMostSse2(const uint8_t row[kByteRowLength], int limit) {
    const __m128i l = _mm_set1_epi8(static_cast<char>(limit));
    const __m128i zero = _mm_setzero_si128();
    uint64_t bits = 0;
    for (int part = 0; part < kByteRowLength / 16; ++part) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + 16 * part));
        const unsigned within = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(r, l), zero)));
        bits |= uint64_t{within} << (16 * part);
    }
    return bits;
}

inline uint64_t EqualNextBytesSse2(const uint8_t row[kByteRowLength]) {
    const __m128i *r = reinterpret_cast<const __m128i *>(row);
    const __m128i *next = reinterpret_cast<const __m128i *>(row + 1);
    // The last part is compared with itself shifted down one byte, not with a load at row + 49, so
    // nothing past byte 63 is read.
    const __m128i last = _mm_loadu_si128(r + 3);
    const unsigned e0 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r), _mm_loadu_si128(next))));
    const unsigned e1 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r + 1), _mm_loadu_si128(next + 1))));
    const unsigned e2 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r + 2), _mm_loadu_si128(next + 2))));
    // The last lane has no next byte within the row.
    const unsigned e3 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, _mm_srli_si128(last, 1)))) & 0x7fff;
    return uint64_t{e0} | uint64_t{e1} << 16 | uint64_t{e2} << 32 | uint64_t{e3} << 48;
}

inline int SmallestByteSse2(const uint8_t row[kByteRowLength]) {
    const __m128i *r = reinterpret_cast<const __m128i *>(row);
    // The four parts are folded into one register by byte minimum. It is then halved by 8, 4, 2
    // and 1 byte shifts. The zeros shifted in only reach upper lanes, so lane 0 ends with the
    // minimum of all 64 bytes, which the final mask keeps.
    __m128i m = _mm_min_epu8(_mm_min_epu8(_mm_loadu_si128(r), _mm_loadu_si128(r + 1)),
                             _mm_min_epu8(_mm_loadu_si128(r + 2), _mm_loadu_si128(r + 3)));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 8));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 4));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 2));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 1));
    return _mm_cvtsi128_si32(m) & 0xFF;
}

#endif  // QUARV_X86_KERNELS
