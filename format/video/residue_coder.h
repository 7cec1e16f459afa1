// Bit-plane code of the 64 pixel differences of a residue block.
//
// The code: the plane count B (1..8) as B - 1 in 3 bits, then for each plane
// b = B..1 with mask 2^(b-1): one refinement bit (the mask bit of the
// magnitude) for every position that became significant in an earlier plane,
// in the order they did; then the significance-list walk over the positions
// in kCoefScan order, where a newly significant position sends only its sign.
//
// A decoder may stop early: after a given event limit, where an event is a
// position becoming significant or a refinement bit of 1. The encoder writes
// the full code and runs DecodeResidue on it to learn where the cut falls and
// which differences the decoder will reconstruct.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"

// The most bits CodeResidue can write: the plane field, 7 refinement bits and
// one flag and one sign per position, and per plane at most one flag for each
// of the 79 list entries plus one per split (85 at most).
constexpr int kMaxResidueBits = 3 + 64 * 7 + 64 + 64 + 8 * 79 + 85;

// differences: 64 pixel differences in raster order, each byte read as a
// signed value -128..127 (the output of BlockDifference).
// Writes the code; writes nothing at all when every difference is 0.
void CodeResidue(const uint8_t differences[64], BitWriter *writer);

// reader: positioned at the 3-bit plane field (just after a residue block's
//   7-bit event limit).
// eventLimit: 0..127; decoding stops right after event number eventLimit + 1,
//   or when all planes are done.
// differences: receives the 64 decoded differences in raster order as bytes
//   (signed values modulo 256), to be added to the prediction modulo 256.
// Returns the number of bits read; the reader is left just after the last.
// Reading is bounded whatever the input; bits past the end of the reader's
// buffer read as 0 and set its overrun flag. An all-zero residue written by
// CodeResidue (nothing) reads as the plane field 0 and four 0 flags: 7 bits.
size_t DecodeResidue(BitReader *reader, int eventLimit, uint8_t differences[64]);
