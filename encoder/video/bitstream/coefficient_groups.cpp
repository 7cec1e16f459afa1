#include "encoder/video/bitstream/coefficient_groups.h"

#include "encoder/video/bitstream/bit_length.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The size of the walk in closed form. An entry visited from plane `first`
// costs first - L + 1 flags when its largest length L is above 0 (zeros, then
// the 1 at plane L) and `first` zeros otherwise. A group stepped through at
// plane b, its largest length, costs b + 1 bits per nonzero position (flag
// and b value bits at once, or flag, b - L zeros in front and L value bits
// later) and b bits per zero position (flag and b - 1 zeros in front): 4b
// plus its nonzero count. Every nonzero position is stepped through once, so
// the nonzero counts add up to the block's.

// A quadrant's mode-0 entry from plane `planes`: its lead cell, then the
// mode-1 entry it becomes, which splits into the quadrant's four cells.
int QuadrantBits(int planes, int lead, const int32_t cellLength[16], int first)
{
    const int32_t *top = cellLength + first, *bottom = top + 4;
    const int cells[4] = {top[0], top[1], bottom[0], bottom[1]};
    int quadrant = 0, cellBits = 0;
    for (int length : cells) {
        quadrant = length > quadrant ? length : quadrant;
        cellBits += length > 0 ? 3 * length + 1 : 0;
    }
    const int largest = lead > quadrant ? lead : quadrant;
    if (largest == 0) {
        return planes;
    }
    // Flags down to plane `largest`, the lead's group step at that plane.
    const int leadBits = planes - largest + 1 + 4 * largest;
    if (quadrant == 0) {
        return leadBits + largest;
    }
    // The mode-1 entry's flags, then each cell's mode-2 entry from plane
    // `quadrant`: quadrant zeros for an empty cell, quadrant + 3L + 1 else.
    return leadBits + largest - quadrant + 1 + 4 * quadrant + cellBits;
}

inline uint32_t Magnitude(int16_t value)
{
    return static_cast<uint16_t>(value < 0 ? -value : value);
}

}  // namespace

int CoefficientBitsFromGroups(const CoefficientGroups &groups)
{
    const int32_t *length = groups.cellLength;
    int planes = 0;
    for (int c = 0; c < 16; ++c) {
        planes = length[c] > planes ? length[c] : planes;
    }
    if (planes == 0) {
        return 4;
    }
    // Positions 1..3 are mode-3 entries from the top plane: `planes` flags
    // for a zero, and for a nonzero the flags down to its length and its
    // value, planes + 1 in all (the 1 is in the nonzero count).
    return 4 + groups.nonzero + 3 * planes + QuadrantBits(planes, length[1], length, 2) +
           QuadrantBits(planes, length[4], length, 8) + QuadrantBits(planes, length[5], length, 10);
}

void GatherCoefficientGroupsPortable(const int16_t coefficients[64], CoefficientGroups *groups)
{
    int nonzero = 0;
    for (int cell = 0; cell < 16; ++cell) {
        const int corner = 16 * (cell / 4) + 2 * (cell % 4);
        uint32_t any = 0;
        const int entries[4] = {corner, corner + 1, corner + 8, corner + 9};
        for (int i : entries) {
            const uint32_t magnitude = i == 0 ? 0u : Magnitude(coefficients[i]);
            any |= magnitude;
            nonzero += magnitude != 0 ? 1 : 0;
        }
        groups->cellLength[cell] = BitLength(any);
    }
    groups->nonzero = nonzero;
}

#if defined(__SSE2__)

// Row pair r gives the four cells of cell row r. Bit lengths come from the
// exponent of the float conversion, exact for the 16-bit ors.
void GatherCoefficientGroups(const int16_t coefficients[64], CoefficientGroups *groups)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i withoutDc = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    const __m128i exponentBias = _mm_set1_epi32(126);
    __m128i zeros = zero;  // -1 per zero coefficient, per lane
    for (int r = 0; r < 4; ++r) {
        __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + 16 * r));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + 16 * r + 8));
        if (r == 0) {
            top = _mm_and_si128(top, withoutDc);
        }
        zeros = _mm_add_epi16(zeros, _mm_add_epi16(_mm_cmpeq_epi16(top, zero), _mm_cmpeq_epi16(bottom, zero)));
        const __m128i rows = _mm_or_si128(_mm_max_epi16(top, _mm_sub_epi16(zero, top)),
                                          _mm_max_epi16(bottom, _mm_sub_epi16(zero, bottom)));
        const __m128i cells = _mm_and_si128(_mm_or_si128(rows, _mm_srli_epi32(rows, 16)), low16);
        const __m128i exponent = _mm_srli_epi32(_mm_castps_si128(_mm_cvtepi32_ps(cells)), 23);
        const __m128i length = _mm_and_si128(_mm_sub_epi32(exponent, exponentBias), _mm_cmpgt_epi32(cells, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(groups->cellLength + 4 * r), length);
    }
    __m128i counts = _mm_madd_epi16(zeros, _mm_set1_epi16(-1));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(1, 0, 3, 2)));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(2, 3, 0, 1)));
    // The masked DC counts among the zeros.
    groups->nonzero = 64 - _mm_cvtsi128_si32(counts);
}

#else

void GatherCoefficientGroups(const int16_t coefficients[64], CoefficientGroups *groups)
{
    GatherCoefficientGroupsPortable(coefficients, groups);
}

#endif
