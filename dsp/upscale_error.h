// The error of a half-resolution block: what it reconstructs once every
// sample is doubled in both directions, against the 16x16 source area.
#pragma once

#include <cstdint>

// b8: 64 samples, 8 per row; a16: 256 samples, 16 per row. The sum over
// every sample p of b8 of |p - q| for the four samples q of the 2x2 cell it
// covers. At most 256 * 255 = 65280.
uint32_t UpscaleErrorPlain(const uint8_t b8[64], const uint8_t a16[256]);
