// Quantisation of transform coefficients (encoder side).
//
// quantised[i] = (coefficient[i] * table[q][i] + 2^29 - 1) >> 30 in 64-bit
// arithmetic, keeping the low 16 bits: round to nearest with exact halves
// going towards minus infinity (+0.5 -> 0, -0.5 -> -1).
//
// Inputs: quantiser index 0..15 and 64 coefficients from the forward
// transform of the same family. Outputs: 64 quantised coefficients in raster
// order. For transform output the results stay within -16384..16383, so
// their bit lengths fit the 4-bit plane count of the coefficient code; the
// intra DC lies in 0..2040.
#pragma once

#include <cstdint>

// The lowest inter DC the bit stream can carry.
constexpr int16_t kMinInterDc = -1023;

// Quantises with row `quantiser` of kQuantIntra.
void QuantiseIntra(int quantiser, const int32_t coefficients[64], int16_t quantised[64]);

// Quantises with row `quantiser` of kQuantInter and raises a DC below
// kMinInterDc to it: the inter DC is sent as a sign and a 10-bit magnitude,
// so -1024 (a flat difference of -128 at quantiser 0) cannot be written.
// Analysis and coding both quantise here, so the reconstruction follows the
// value that is written. The inter DC lies in -1023..1016.
void QuantiseInter(int quantiser, const int32_t coefficients[64], int16_t quantised[64]);
