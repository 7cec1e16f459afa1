// The 29-bit float of coded audio blocks' scale values: bits 0..4 exponent
// e, 5..27 mantissa m, 28 sign; the value is m * 2^(e - 23).
#pragma once

#include <cstdint>

uint32_t Float29Word(float x);
float Float29Value(uint32_t word);
