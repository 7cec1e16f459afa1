// Dequantisation and inverse 8x8 transform: the reconstruction of transform
// blocks, computed exactly as a decoder computes it (the kernel is
// dsp/inverse_transform_8x8.h).
//
// The arithmetic is 32-bit two's complement and wraps, as a decoder's does;
// no input, however damaged, makes it misbehave. Results are not clamped: a
// sample outside 0..255 wraps modulo 256.
#pragma once

#include <cstddef>
#include <cstdint>

// quantised: 64 quantised coefficients in raster order (entry 8v + u).
// dequant: the dequantisation row of the block's family and quantiser index,
//   kDequantIntra[q] or kDequantInter[q].
// out: top-left sample of the 8x8 output, rows stride bytes apart; 64 bytes
//   are written. For inter blocks this is the difference that the caller adds
//   to the motion prediction modulo 256.
void InverseTransform(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
