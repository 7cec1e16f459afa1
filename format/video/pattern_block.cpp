/*
 * Codes an 8x8 block as two colours and one bit per pixel, and expands such a code back into
 * pixels. Expanding gives the same pixels that CodePatternBlock put in reconstruction.
 */
#include "format/video/pattern_block.h"

#include <cstdlib>

namespace {
constexpr int kHalfBlock = 32;
}

void CodePatternBlock(uint32_t param, const uint8_t source[64], uint8_t reconstruction[64], PatternBlockCode *code) {
    const int a = static_cast<int>(param & 0xff);
    const int b = static_cast<int>((param >> 8) & 0xff);
    int nearerA = 0;
    for (int y = 0; y < 8; ++y) {
        uint32_t row = 0;
        for (int x = 0; x < 8; ++x) {
            const int pixel = source[8 * y + x];
            // The strict comparison sends ties to B, whose pixels take bit 1 before any swap.
            if (abs(a - pixel) < abs(b - pixel)) {
                reconstruction[8 * y + x] = static_cast<uint8_t>(a);
                ++nearerA;
            } else {
                reconstruction[8 * y + x] = static_cast<uint8_t>(b);
                row |= 1u << x;
            }
        }
        code->rows[y] = static_cast<uint8_t>(row);
    }
    // Example: if 20 pixels took A, the rows are inverted and B becomes colour 0. The
    // reconstruction is unchanged.
    const bool swap = nearerA < kHalfBlock;
    for (uint8_t &row : code->rows) {
        row = static_cast<uint8_t>(swap ? ~row : row);
    }
    code->colors[0] = static_cast<uint8_t>(swap ? b : a);
    code->colors[1] = static_cast<uint8_t>(swap ? a : b);
}

void ExpandPatternBlock(const PatternBlockCode &code, uint8_t block[64]) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            block[8 * y + x] = code.colors[(code.rows[y] >> x) & 1];
        }
    }
}
