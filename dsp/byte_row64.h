// Scans of a row of 64 bytes that the run analysis keeps per sequence
// position (the spread that breaks the piece starting there): which
// positions hold at most a value, and the smallest value held; and which
// positions of a run sequence hold the same value as the next.
//
// The plain forms are the reference; the SSE2 forms, used where the
// compiler targets SSE2, must give the same results (a harness test holds
// them together).
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr int kByteRowLength = 64;

// Bit k set where row[k] <= limit (0..255).
inline uint64_t BytesAtMostPlain(const uint8_t row[kByteRowLength], int limit)
{
    uint64_t bits = 0;
    for (int k = 0; k < kByteRowLength; ++k) {
        if (row[k] <= limit) {
            bits |= uint64_t{1} << k;
        }
    }
    return bits;
}

// Bit k set where row[k] == row[k + 1] (k < 63; bit 63 clear).
inline uint64_t EqualNextBytesPlain(const uint8_t row[kByteRowLength])
{
    uint64_t bits = 0;
    for (int k = 0; k + 1 < kByteRowLength; ++k) {
        if (row[k] == row[k + 1]) {
            bits |= uint64_t{1} << k;
        }
    }
    return bits;
}

inline int SmallestBytePlain(const uint8_t row[kByteRowLength])
{
    int smallest = row[0];
    for (int k = 1; k < kByteRowLength; ++k) {
        smallest = row[k] < smallest ? row[k] : smallest;
    }
    return smallest;
}

#if defined(__SSE2__)

inline uint64_t BytesAtMostSse2(const uint8_t row[kByteRowLength], int limit)
{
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

inline uint64_t EqualNextBytesSse2(const uint8_t row[kByteRowLength])
{
    const __m128i *r = reinterpret_cast<const __m128i *>(row);
    const __m128i *next = reinterpret_cast<const __m128i *>(row + 1);
    const __m128i last = _mm_loadu_si128(r + 3);
    const unsigned e0 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r), _mm_loadu_si128(next))));
    const unsigned e1 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r + 1), _mm_loadu_si128(next + 1))));
    const unsigned e2 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(r + 2), _mm_loadu_si128(next + 2))));
    // The last lane has no next byte within the row.
    const unsigned e3 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, _mm_srli_si128(last, 1)))) & 0x7fff;
    return uint64_t{e0} | uint64_t{e1} << 16 | uint64_t{e2} << 32 | uint64_t{e3} << 48;
}

inline int SmallestByteSse2(const uint8_t row[kByteRowLength])
{
    const __m128i *r = reinterpret_cast<const __m128i *>(row);
    __m128i m = _mm_min_epu8(_mm_min_epu8(_mm_loadu_si128(r), _mm_loadu_si128(r + 1)),
                             _mm_min_epu8(_mm_loadu_si128(r + 2), _mm_loadu_si128(r + 3)));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 8));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 4));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 2));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 1));
    return _mm_cvtsi128_si32(m) & 0xFF;
}

#endif

inline uint64_t BytesAtMost(const uint8_t row[kByteRowLength], int limit)
{
#if defined(__SSE2__)
    return BytesAtMostSse2(row, limit);
#else
    return BytesAtMostPlain(row, limit);
#endif
}

inline uint64_t EqualNextBytes(const uint8_t row[kByteRowLength])
{
#if defined(__SSE2__)
    return EqualNextBytesSse2(row);
#else
    return EqualNextBytesPlain(row);
#endif
}

inline int SmallestByte(const uint8_t row[kByteRowLength])
{
#if defined(__SSE2__)
    return SmallestByteSse2(row);
#else
    return SmallestBytePlain(row);
#endif
}
