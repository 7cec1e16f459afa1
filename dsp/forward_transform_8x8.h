// The kernel of the forward 8x8 transform: the separable pass along the rows,
// then along the columns, in place, on 64 samples already scaled (256 times
// a pixel or a signed difference, nothing larger: the plain form's sums are
// sized for those). Products are formed in 64 bits.
#pragma once

#include <cstdint>

void TransformRowsAndColumnsPlain(int32_t block[64]);
