// Destinations of the bit-plane encoders: a BitWriter stores the bits, a
// BitCounter only counts them, so one walk serves coding and size estimates.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/bit_writer.h"

struct BitCounter {
    int bits;
};

inline void Emit(BitWriter *writer, uint32_t value, int count)
{
    PutBits(writer, value, count);
}

inline void Emit(BitCounter *counter, uint32_t, int count)
{
    counter->bits += count;
}
