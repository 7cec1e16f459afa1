// Quantisation and dequantisation tables of the 8x8 transform coder.
//
// Each table has one row per quantiser index q (0 finest .. 15 coarsest) of 64
// signed 16.16 fixed-point entries in raster order (entry 8v + u: vertical
// frequency v, horizontal frequency u). A quantisation entry is 8 divided by
// the matching dequantisation entry; both fold in the scale factors of the
// fast transform, so neither transform multiplies by them.
//
// The dequantisation rows must match a decoder's bit for bit. The data is
// written by make_quant_tables.py (formula plus the format's +1 entries).
#pragma once

#include <cstdint>

constexpr int kQuantiserCount = 16;

extern const int32_t kDequantIntra[kQuantiserCount][64];
extern const int32_t kDequantInter[kQuantiserCount][64];
extern const int32_t kQuantIntra[kQuantiserCount][64];
extern const int32_t kQuantInter[kQuantiserCount][64];
