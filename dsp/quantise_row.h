// The quantiser's kernel: quantised[i] = (coefficients[i] * row[i] + 2^29 - 1)
// >> 30 in 64-bit arithmetic, keeping the low 16 bits, for a row of 64
// positive 16.16 entries. Exact for every 32-bit coefficient: the 64-bit
// product is never cut short.
#pragma once

#include <cstdint>

void QuantiseRowPlain(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
