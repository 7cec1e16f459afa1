// The kernel of the inverse 8x8 transform: dequantisation and the two
// passes, in 32-bit two's complement arithmetic that wraps, as a decoder's
// does; no input, however damaged, makes it misbehave. quantised: 64
// coefficients in raster order; dequant: the row of the block's family and
// quantiser; out: 8 rows of 8 samples, stride bytes apart, not clamped (a
// sample outside 0..255 wraps modulo 256).
#pragma once

#include <cstddef>
#include <cstdint>

void InverseTransformPlain(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
