#include "dsp/block_difference.h"

#include <cstring>

void BlockDifference(const uint8_t *current, ptrdiff_t currentStride, const uint8_t *reference,
                     ptrdiff_t referenceStride, uint8_t *out, ptrdiff_t outStride) {
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            out[x] = static_cast<uint8_t>(current[x] - reference[x]);
        }
        current += currentStride;
        reference += referenceStride;
        out += outStride;
    }
}

namespace {

// Eight byte sums modulo 256 in one word: the low seven bits of each byte
// add without reaching the next byte, and the top bit is the exclusive or
// of the two top bits and that carry.
inline uint64_t AddBytes(uint64_t a, uint64_t b) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kTop = ~kLow7;
    return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kTop);
}

}  // namespace

void AddBlockDifference(const uint8_t *prediction, ptrdiff_t predictionStride, const uint8_t *difference,
                        ptrdiff_t differenceStride, uint8_t *out, ptrdiff_t outStride) {
    // Each row is read whole before it is written, so out may be the
    // prediction.
    for (int row = 0; row < 8; ++row) {
        uint64_t p, d;
        memcpy(&p, prediction, 8);
        memcpy(&d, difference, 8);
        const uint64_t sum = AddBytes(p, d);
        memcpy(out, &sum, 8);
        prediction += predictionStride;
        difference += differenceStride;
        out += outStride;
    }
}
