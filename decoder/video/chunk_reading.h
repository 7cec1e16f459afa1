// Reading a due chunk at a block-row start: the count field, then the body
// in the stream's format (the mirror of the encoder's chunk formats). A
// count of 0 closes the stream for the rest of the plane.
#pragma once

#include "decoder/video/decoded_stream.h"
#include "format/bits/bit_reader.h"

// Reads into stream->values. False when the body cannot have been written by
// the encoder (repetitions past the count, a nonzero all-zero field, a DC
// outside its range).
bool ReadDueChunk(BitReader *reader, DecodedStream *stream, PlaneDecodeTables *tables);
