// Rows of 16 bytes that hold what a run piece needs of the (at most 16)
// values from its start: the spread of every prefix, and the values taken
// so far in ascending order. A piece's length at a threshold is then the
// count of prefix spreads within it, and growing the piece inserts only its
// new values into the sorted row. The smoothed sequence is kept in rows too:
// a piece fills the row at its start with its median.
//
// The plain forms are the reference; the SSE2 forms, used where the
// compiler targets SSE2, must give the same bytes (a harness test holds
// them together).
#pragma once

#include <cstdint>
#include <cstring>

#include "dsp/bit_scan64.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr int kPieceRowLength = 16;

// spreads[j] = max - min of values[0..j].
inline void PrefixSpreadsPlain(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength])
{
    int low = values[0], high = values[0];
    for (int j = 0; j < kPieceRowLength; ++j) {
        low = values[j] < low ? values[j] : low;
        high = values[j] > high ? values[j] : high;
        spreads[j] = static_cast<uint8_t>(high - low);
    }
}

// The number of leading prefix spreads that are at most threshold (0..255):
// spreads never fall along a row, so this is the longest prefix within it.
inline int PrefixesWithinPlain(const uint8_t spreads[kPieceRowLength], int threshold)
{
    int count = 0;
    while (count < kPieceRowLength && spreads[count] <= threshold) {
        ++count;
    }
    return count;
}

// Sets all 16 bytes of row to value: a piece's lanes and as many after it,
// which the next piece's fill sets right, or which are put back after the
// last piece.
inline void FillRow(uint8_t row[kPieceRowLength], uint8_t value)
{
    const uint64_t lanes = value * uint64_t{0x0101010101010101};
    memcpy(row, &lanes, sizeof lanes);
    memcpy(row + sizeof lanes, &lanes, sizeof lanes);
}

// rows[i] holds values[i] in every lane: the form in which a value is
// inserted into sorted rows, made once per sequence position instead of at
// every insertion.
inline void BroadcastEachPlain(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength])
{
    for (int i = 0; i < kPieceRowLength; ++i) {
        memset(rows[i], values[i], kPieceRowLength);
    }
}

// row holds some values ascending, then 255 in every lane after them;
// inserts each of count values, given as broadcast rows (BroadcastEach, at
// 16-byte aligned addresses), so that it stays so (a 16th value ends the
// row). Lane j of the new row is the larger of old lane j - 1 and the
// smaller of old lane j and the value: the values below the new one stay,
// it takes the first lane above them, and the rest move up one lane.
inline void InsertIntoSortedRowPlain(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength],
                                     int count)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t value = broadcasts[i][0];
        uint8_t below = 0;
        for (int j = 0; j < kPieceRowLength; ++j) {
            const uint8_t old = row[j];
            const uint8_t kept = old < value ? old : value;
            row[j] = below > kept ? below : kept;
            below = old;
        }
    }
}

#if defined(__SSE2__)

// The prefix minima and maxima in four doubling steps: after the step of
// shift s, lane j covers lanes j - 2s + 1 .. j.
inline void PrefixSpreadsSse2(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength])
{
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

inline int PrefixesWithinSse2(const uint8_t spreads[kPieceRowLength], int threshold)
{
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(spreads));
    const __m128i over = _mm_subs_epu8(s, _mm_set1_epi8(static_cast<char>(threshold)));
    // Bit 16 stops the count at a full row.
    const unsigned within = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
    return LowestSetBit(~uint64_t{within});
}

// Doubles the bytes twice (each value in four lanes), then spreads each
// group of four over a row.
inline void BroadcastEachSse2(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength])
{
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
                                    int count)
{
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

#endif

inline void PrefixSpreads(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength])
{
#if defined(__SSE2__)
    PrefixSpreadsSse2(values, spreads);
#else
    PrefixSpreadsPlain(values, spreads);
#endif
}

inline int PrefixesWithin(const uint8_t spreads[kPieceRowLength], int threshold)
{
#if defined(__SSE2__)
    return PrefixesWithinSse2(spreads, threshold);
#else
    return PrefixesWithinPlain(spreads, threshold);
#endif
}

inline void BroadcastEach(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength])
{
#if defined(__SSE2__)
    BroadcastEachSse2(values, rows);
#else
    BroadcastEachPlain(values, rows);
#endif
}

inline void InsertIntoSortedRow(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength], int count)
{
#if defined(__SSE2__)
    InsertIntoSortedRowSse2(row, broadcasts, count);
#else
    InsertIntoSortedRowPlain(row, broadcasts, count);
#endif
}
