// The SSE2 forms of the piece rows of run_piece_row.h, giving exactly the
// plain forms' bytes; inline, for the SSE2 form of the run threshold walk.
#pragma once

#include <cstdint>

#include "dsp/run_piece_row.h"
#include "dsp/x86/target_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <emmintrin.h>

#include "dsp/bit_scan64.h"

// The prefix minima and maxima in four doubling steps: after the step of
// shift s, lane j covers lanes j - 2s + 1 .. j.
inline void PrefixSpreadsSse2(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength]) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values));
    // Lanes shifted in at the bottom must not lower a minimum.
    const __m128i top = _mm_set1_epi8(-1);
    __m128i low = v, high = v;
    low = _mm_min_epu8(low, _mm_or_si128(_mm_slli_si128(low, 1), _mm_srli_si128(top, 15)));
    high = _mm_max_epu8(high, _mm_slli_si128(high, 1));
    low = _mm_min_epu8(low, _mm_or_si128(_mm_slli_si128(low, 2), _mm_srli_si128(top, 14)));
    high = _mm_max_epu8(high, _mm_slli_si128(high, 2));
    low = _mm_min_epu8(low, _mm_or_si128(_mm_slli_si128(low, 4), _mm_srli_si128(top, 12)));
    high = _mm_max_epu8(high, _mm_slli_si128(high, 4));
    low = _mm_min_epu8(low, _mm_or_si128(_mm_slli_si128(low, 8), _mm_srli_si128(top, 8)));
    high = _mm_max_epu8(high, _mm_slli_si128(high, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(spreads), _mm_sub_epi8(high, low));
}

inline int PrefixesWithinSse2(const uint8_t spreads[kPieceRowLength], int threshold) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(spreads));
    const __m128i over = _mm_subs_epu8(s, _mm_set1_epi8(static_cast<char>(threshold)));
    // Bit 16 stops the count at a full row.
    const unsigned within = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
    return LowestSetBit(~uint64_t{within});
}

// Doubles the bytes twice (each value in four lanes), then spreads each
// group of four over a row.
inline void BroadcastEachSse2(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength]) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values));
    const __m128i twice[2] = {_mm_unpacklo_epi8(v, v), _mm_unpackhi_epi8(v, v)};
    for (int half = 0; half < 2; ++half) {
        const __m128i fours[2] = {_mm_unpacklo_epi16(twice[half], twice[half]),
                                  _mm_unpackhi_epi16(twice[half], twice[half])};
        for (int quarter = 0; quarter < 2; ++quarter) {
            __m128i *out = reinterpret_cast<__m128i *>(rows[8 * half + 4 * quarter]);
            _mm_storeu_si128(out, _mm_shuffle_epi32(fours[quarter], 0x00));
            _mm_storeu_si128(out + 1, _mm_shuffle_epi32(fours[quarter], 0x55));
            _mm_storeu_si128(out + 2, _mm_shuffle_epi32(fours[quarter], 0xAA));
            _mm_storeu_si128(out + 3, _mm_shuffle_epi32(fours[quarter], 0xFF));
        }
    }
}

inline void InsertIntoSortedRowSse2(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength],
                                    int count) {
    __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row));
    // Two values a turn: the loop's own count and test cost as much as an
    // insertion.
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i *>(broadcasts[i]));
        const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i *>(broadcasts[i + 1]));
        r = _mm_max_epu8(_mm_slli_si128(r, 1), _mm_min_epu8(r, first));
        r = _mm_max_epu8(_mm_slli_si128(r, 1), _mm_min_epu8(r, second));
    }
    if (i < count) {
        const __m128i value = _mm_load_si128(reinterpret_cast<const __m128i *>(broadcasts[i]));
        r = _mm_max_epu8(_mm_slli_si128(r, 1), _mm_min_epu8(r, value));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(row), r);
}

#endif  // QUARV_X86_KERNELS
