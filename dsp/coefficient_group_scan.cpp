#include "dsp/coefficient_group_scan.h"

namespace {

// The size of the walk in closed form. An entry visited from plane `first`
// costs first - L + 1 flags when its largest length L is above 0 (zeros, then
// the 1 at plane L) and `first` zeros otherwise. A group stepped through at
// plane b, its largest length, costs b + 1 bits per nonzero position (flag
// and b value bits at once, or flag, b - L zeros in front and L value bits
// later) and b bits per zero position (flag and b - 1 zeros in front): 4b
// plus its nonzero count. Every nonzero position is stepped through once, so
// the nonzero counts add up to the block's.
//
// A quadrant's mode-0 entry from plane `planes` (P) costs P flags when the
// quadrant and its lead cell are empty. Otherwise, with `largest` (M) the
// longest of the lead and the quadrant: flags down to plane M and the lead's
// group step there, P + 1 + 4M, and then, if the quadrant (longest cell Q) is
// not empty, the mode-1 entry it becomes: flags down to Q and Q + 3L + 1 for
// each cell's mode-2 entry of length L > 0, Q for an empty one, that is
// 1 + 3Q + the sum of 3L + 1 over the nonempty cells. Each "if nonempty"
// term c x + 1 is written c x + (x != 0), which leaves no branch.
inline int NonzeroTerm(int x, int factor) { return factor * x + (x != 0 ? 1 : 0); }

inline int Longest(int a, int b) { return a > b ? a : b; }

// The quadrant's bits beyond the P every quadrant costs.
inline int QuadrantBits(int lead, const int32_t cellLength[16], int first) {
    const int32_t *top = cellLength + first, *bottom = top + 4;
    const int quadrant = Longest(Longest(top[0], top[1]), Longest(bottom[0], bottom[1]));
    const int cellBits =
        NonzeroTerm(top[0], 3) + NonzeroTerm(top[1], 3) + NonzeroTerm(bottom[0], 3) + NonzeroTerm(bottom[1], 3);
    return NonzeroTerm(Longest(lead, quadrant), 4) + NonzeroTerm(quadrant, 3) + cellBits;
}

inline int BitLength(uint32_t x) {
    int length = 0;
    for (; x != 0; x >>= 1) {
        ++length;
    }
    return length;
}

inline uint32_t Magnitude(int16_t value) { return static_cast<uint16_t>(value < 0 ? -value : value); }

}  // namespace

int CoefficientBitsFromGroupsPlain(const CoefficientGroups &groups) {
    const int32_t *length = groups.cellLength;
    int planes = 0;
    for (int c = 0; c < 16; ++c) {
        planes = Longest(planes, length[c]);
    }
    // Positions 1..3 are mode-3 entries from the top plane: `planes` flags
    // for a zero, and for a nonzero the flags down to its length and its
    // value, planes + 1 in all (the 1 is in the nonzero count). With no
    // plane at all every term is 0 and only the plane count remains.
    return 4 + groups.nonzero + 3 * planes + 3 * planes + QuadrantBits(length[1], length, 2) +
           QuadrantBits(length[4], length, 8) + QuadrantBits(length[5], length, 10);
}

void GatherCoefficientGroupsPlain(const int16_t coefficients[64], CoefficientGroups *groups) {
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
