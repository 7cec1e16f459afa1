#include "dsp/block_difference.h"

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

void AddBlockDifference(const uint8_t *prediction, ptrdiff_t predictionStride, const uint8_t *difference,
                        ptrdiff_t differenceStride, uint8_t *out, ptrdiff_t outStride) {
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            out[x] = static_cast<uint8_t>(prediction[x] + difference[x]);
        }
        prediction += predictionStride;
        difference += differenceStride;
        out += outStride;
    }
}
