// What the size of a block's coefficient code depends on: the bit length of
// the largest AC magnitude of each group of four scan positions, and the
// number of nonzero AC coefficients. Every other detail of the walk cancels
// out (see CoefficientBitsFromGroups), so the analysis can price each
// quantiser with one pass over the block instead of a walk.
//
// The scan's groups of four are the 2x2 cells of the block. Cells are kept in
// raster order of the 4x4 grid they form (cell 4r + c covers rows 2r, 2r + 1
// and columns 2c, 2c + 1), which is how a vector unit meets them; the scan
// visits them as: cell 0 (the DC and scan positions 1..3), then for each of
// the three quadrants other than the top-left one a lead cell followed by
// the quadrant's four cells (lead 1 and cells 2, 3, 6, 7; lead 4 and cells 8,
// 9, 12, 13; lead 5 and cells 10, 11, 14, 15).
#pragma once

#include <cstdint>

#include "dsp/coefficient_group_scan.h"

// coefficients: 64 quantised coefficients in raster order; entry 0 (the DC)
// is left out. Magnitudes are taken modulo 2^16 (the code's limit is far
// below), so -32768 counts as 32768.
void GatherCoefficientGroups(const int16_t coefficients[64], CoefficientGroups *groups);

// The number of bits the coefficient code of the block takes (plane count
// included), for AC magnitudes below 2^15.
int CoefficientBitsFromGroups(const CoefficientGroups &groups);
