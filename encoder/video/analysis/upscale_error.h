// The error of a half-resolution block: what it reconstructs once every
// sample is doubled in both directions, against the 16x16 source area. It
// makes the options of an area directly comparable with those of the four
// 8x8 blocks it covers.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/error_measure.h"

// Measures a candidate's 8x8 reconstruction against area with the upscale
// error (dsp/upscale_error.h); area must outlive the measure.
ErrorMeasure AreaErrorMeasure(const uint8_t area[256]);
