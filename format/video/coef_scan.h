// Coding order of the 64 entries of a block in the bit-plane coders.
//
// The order visits the block in 2x2 cells, so scan positions fall into 16
// groups of four (positions 4g..4g+3) that the coders treat as a unit.
#pragma once

#include <cstdint>

// kCoefScan[k]: raster index (8v + u) of the entry at scan position k.
extern const uint8_t kCoefScan[64];
