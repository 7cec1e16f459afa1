// Ascending order of a block's samples, for the fill colour and the pattern
// split: a counting sort over the range the samples span, since blocks of
// natural pictures span few values and a comparison sort of 64 bytes costs
// several hundred steps.
#pragma once

#include <cstdint>

// The most values SortBytes orders: a 16x16 area.
constexpr int kMaxSortedBytes = 256;

// Writes values[0..count) in ascending order to sorted (count <= kMaxSortedBytes).
void SortBytes(const uint8_t *values, int count, uint8_t *sorted);
