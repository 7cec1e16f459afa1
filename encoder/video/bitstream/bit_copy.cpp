/*
 * Moves bits from reader to writer in 8-bit chunks, then writes the remainder once.
 */
#include "encoder/video/bitstream/bit_copy.h"

void CopyBits(BitReader *from, BitWriter *to, size_t count) {
    for (size_t i = count / 8; i > 0; --i) {
        PutBits(to, GetBits(from, 8), 8);
    }
    const int rest = static_cast<int>(count % 8);
    PutBits(to, GetBits(from, rest), rest);
}
