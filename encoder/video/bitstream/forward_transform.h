// Forward 8x8 transform of the transform blocks (encoder side only).
//
// A fast separable DCT (Arai-Agui-Nakajima factorisation with 11-bit
// fixed-point multipliers) whose output is scaled per frequency; the
// quantisation tables undo that scaling, so coefficients are only meaningful
// together with QuantiseIntra or QuantiseInter.
//
// Output: 64 coefficients in raster order (entry 8v + u: vertical frequency v,
// horizontal frequency u; entry 0 is the DC). A flat block of value p yields
// DC 16384 * p and zeros elsewhere. Magnitudes stay below 2^24, so every
// coefficient fits comfortably in 32 bits.
#pragma once

#include <cstdint>

// pixels: 64 samples 0..255, 8 per row (a block buffer, no stride).
void ForwardTransformIntra(const uint8_t pixels[64], int32_t coefficients[64]);

// differences: 64 pixel differences, 8 per row, each byte read as a signed
// value -128..127 (the output of BlockDifference).
void ForwardTransformInter(const uint8_t differences[64], int32_t coefficients[64]);
