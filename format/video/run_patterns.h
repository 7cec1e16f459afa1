// The run patterns of run blocks: 16 orders in which a block's 64 pixels are
// read into one sequence before it is cut into runs. Each pattern is a
// permutation of the raster indices 0..63 (row-major, 8 per row).
#pragma once

#include <cstdint>

constexpr int kRunPatternCount = 16;

// kRunPatterns[p][k]: raster index of the k-th pixel of pattern p.
extern const uint8_t kRunPatterns[kRunPatternCount][64];
