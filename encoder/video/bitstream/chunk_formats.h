// The bodies of emitted chunks, one format per stream kind (written after
// the chunk's count field).
//
// block types, sub-block types: all zeros -> bit 1, 4 bits 0; otherwise bit
//   0 and the values, repetitions of the previous value (0 at chunk start)
//   held back and sent with repeat symbols.
// colours: one colour throughout -> bit 1 and that colour; otherwise bit 0
//   and every colour (high nibble in its context, then low nibble).
// patterns: every byte as its low nibble's code, then its high nibble's.
// x/y offsets: all zeros -> bit 1, 4 bits 0; otherwise bit 0 and each
//   magnitude's code with a sign bit (1 = negative) after a nonzero one.
// runs: all zeros -> bit 1, 4 bits 0; otherwise bit 0 and every code.
// intra DC: the first value in 11 bits; inter DC: its magnitude in 10 bits
//   and a sign bit when nonzero. Then DC groups: per group of up to 8 values
//   the width w (4 bits) of the largest difference to the value before, and
//   each difference as w bits of magnitude and a sign bit when nonzero.
#pragma once

#include "encoder/video/bitstream/plane_codes.h"
#include "encoder/video/bitstream/value_stream.h"
#include "format/bits/bit_writer.h"
#include "format/video/stream_layout.h"

// Writes the body of chunk (a closed chunk of stream holding values).
void WriteChunkBody(const ValueStream &stream, const StreamChunk *chunk, PlaneCodes *codes, BitWriter *writer);
