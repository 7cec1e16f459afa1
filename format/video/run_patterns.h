// The run patterns of run blocks: 16 orders in which a block's 64 pixels are
// read into one sequence before it is cut into runs. Each pattern is a
// permutation of the raster indices 0..63 (row-major, 8 per row).
#pragma once

#include <cstdint>

constexpr int kRunPatternCount = 16;
// Inline bits of a run block's pattern index.
constexpr int kRunPatternBits = 4;
// A block read along a pattern, and the longest run it is cut into.
constexpr int kRunSequenceLength = 64;
constexpr int kMaxRunLength = 16;

// kRunPatterns[p][k]: raster index of the k-th pixel of pattern p.
extern const uint8_t kRunPatterns[kRunPatternCount][64];

// Writes sequence back along run pattern into a 64-byte block.
void ScatterRunSequence(int pattern, const uint8_t sequence[kRunSequenceLength], uint8_t block[64]);
