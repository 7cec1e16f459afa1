/*
 * Builds SAD error measures for 8x8 blocks. SadSourceOf recognises them by comparing the function
 * pointer with BlockSad, so only measures made here yield a source.
 */
#include "encoder/video/analysis/error_measure.h"

#include "dsp/dsp_kernels.h"

namespace {

uint32_t BlockSad(const uint8_t reconstruction[64], const void *source) {
    return Dsp().sad8x8(reconstruction, 8, static_cast<const uint8_t *>(source), 8);
}

}  // namespace

ErrorMeasure BlockErrorMeasure(const uint8_t source[64]) { return ErrorMeasure{BlockSad, source}; }

const uint8_t *SadSourceOf(const ErrorMeasure &m) {
    return m.measure == BlockSad ? static_cast<const uint8_t *>(m.source) : nullptr;
}
