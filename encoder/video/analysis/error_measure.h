// How a candidate family measures the error of a reconstructed 8x8 block.
// Full-resolution blocks compare it with their source block; half-resolution
// areas compare it, doubled, with their 16x16 source, so the same family code
// serves both.
#pragma once

#include <cstdint>

struct ErrorMeasure {
    uint32_t (*measure)(const uint8_t reconstruction[64], const void *source);
    const void *source;
};

inline int32_t MeasureError(const ErrorMeasure &m, const uint8_t reconstruction[64]) {
    return static_cast<int32_t>(m.measure(reconstruction, m.source));
}

// SAD against the 64-byte source block.
ErrorMeasure BlockErrorMeasure(const uint8_t source[64]);

// The source block of a measure made by BlockErrorMeasure, else null. A SAD
// is a sum over samples, so a family that holds its reconstruction in some
// other order of the samples may measure it against the source put in the
// same order.
const uint8_t *SadSourceOf(const ErrorMeasure &m);
