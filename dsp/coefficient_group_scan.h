// What the size of a block's coefficient code depends on: the bit length of
// the largest AC magnitude of each group of four scan positions (the 2x2
// cells of the block, in raster order of the 4x4 grid they form), and the
// number of nonzero AC coefficients. The order in which the code visits the
// cells, and what each costs, is told in
// format/video/coefficient_groups.h.
#pragma once

#include <cstdint>

struct CoefficientGroups {
    int32_t cellLength[16];  // bit length of the or of the cell's AC magnitudes
    int32_t nonzero;         // nonzero AC coefficients, 0..63
};

// coefficients: 64 quantised coefficients in raster order; entry 0 (the DC)
// is left out. Magnitudes are taken modulo 2^16, so -32768 counts as 32768.
void GatherCoefficientGroupsPlain(const int16_t coefficients[64], CoefficientGroups *groups);

// The number of bits the coefficient code of the block takes (plane count
// included), for AC magnitudes below 2^15.
int CoefficientBitsFromGroupsPlain(const CoefficientGroups &groups);
