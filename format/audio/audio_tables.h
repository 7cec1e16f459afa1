// Constant tables of the audio coder and its block format.
#pragma once

#include <cstdint>

constexpr uint32_t kCriticalBandCount = 25;
// Start frequency of each critical band, Hz.
extern const uint32_t kCriticalBandHz[kCriticalBandCount];

// How much of the energy of band i masks band j, by d = j - i, for d in
// kSpreadingFirst .. kSpreadingLast; every other distance masks nothing.
constexpr int kSpreadingFirst = -3;
constexpr int kSpreadingLast = 7;
float Spreading(int distance);

// Coefficients are coded in groups of this many, one bit width per run of
// groups.
constexpr uint32_t kCoefficientGroupSize = 8;

// Lengths of the long coefficient runs, in groups of kCoefficientGroupSize.
constexpr uint32_t kRunGroupCount = 16;
extern const uint8_t kRunGroups[kRunGroupCount];
