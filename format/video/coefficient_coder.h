// Bit-plane code of the 63 AC coefficients of a transform block (intra,
// inter and scaled intra blocks). The DC goes to its own value stream and the
// caller writes the 4-bit quantiser index after these bits.
//
// The code: a 4-bit plane count B (the largest bit length of the AC
// magnitudes), then for each plane B..1 the significance-list walk over the
// positions in kCoefScan order; a coefficient found significant at plane b
// sends the b - 1 bits below its leading one and a sign bit (1 = negative).
#pragma once

#include <cstdint>

#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"

// The most bits one block's coefficients can take: the plane count, 63 values
// of at most 15 bits, one flag per position, and per plane at most one flag
// for each of the 79 list entries plus one per split. Scratch strings for the
// inline bits of a transform block can be sized by it (+ 4 for the index).
constexpr int kMaxCoefficientBits = 4 + 63 * 15 + 63 + 15 * 79 + 85;

// coefficients: 64 quantised coefficients in raster order; entry 0 (the DC)
//   is ignored. AC magnitudes must be below 2^15 (the quantisers guarantee it).
// Writes the plane count and the walk: 4 bits of 0 for a block without AC.
void CodeCoefficients(const int16_t coefficients[64], BitWriter *writer);

// Exactly the number of bits CodeCoefficients writes for coefficients (the
// 4-bit plane count included, the quantiser index not). Used to price
// transform candidates.
int CountCoefficientBits(const int16_t coefficients[64]);

// The decoder's side: reads what CodeCoefficients wrote and stores the 63 AC
// coefficients into entries 1..63 of coefficients (raster order); entry 0 is
// left as it is, since the DC comes from its stream. Leaves the reader just
// after the last coefficient bit (at the quantiser index). On damaged input
// it never reads or writes out of bounds; the reader's overrun flag tells
// whether it ran past the end of its buffer.
void DecodeCoefficients(BitReader *reader, int16_t coefficients[64]);
