// The error of a half-resolution block: what it reconstructs once every
// sample is doubled in both directions, against the 16x16 source area. It
// makes the options of an area directly comparable with those of the four
// 8x8 blocks it covers.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/error_measure.h"

// b8: 64 samples, 8 per row; a16: 256 samples, 16 per row. The sum over
// every sample p of b8 of |p - q| for the four samples q of the 2x2 cell it
// covers. At most 256 * 255 = 65280.
uint32_t UpscaleError(const uint8_t b8[64], const uint8_t a16[256]);

// The plain C++ form: the reference of the SSE2 form above and the one used
// where SSE2 is not available.
uint32_t UpscaleErrorPortable(const uint8_t b8[64], const uint8_t a16[256]);

// Measures a candidate's 8x8 reconstruction with UpscaleError against area,
// which must outlive the measure.
ErrorMeasure AreaErrorMeasure(const uint8_t area[256]);
