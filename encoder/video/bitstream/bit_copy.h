// Copying a bit string from a reader into a writer: how stored strings (chunk
// data, table headers, the inline bits of blocks) are placed into a payload.
#pragma once

#include <cstddef>

#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"

// Moves the next count bits of from to the end of to: count / 8 rounds of 8
// bits, then the remaining count mod 8 bits in one write. Any count is
// allowed; a reader that runs out sets its overrun flag and copies zeros.
void CopyBits(BitReader *from, BitWriter *to, size_t count);
