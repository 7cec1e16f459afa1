// Everything one plane decode works on.
#pragma once

#include <cstdint>

#include "decoder/video/decoded_stream.h"
#include "format/bits/bit_reader.h"

struct PlaneDecodeState {
    BitReader reader;
    DecodedStream streams[kStreamCount];
    PlaneDecodeTables tables;
    int width;  // also the row stride of both planes
    int height;
    int columns;
    int rows;
    const uint8_t *reference;
    uint8_t *plane;
    // The block types of the row being decoded, one byte per column (see
    // DecodePlane's blockTypes).
    uint8_t *types;
    // Per block column: a scaled area starts there in the previous row, or
    // in this row. A lower half is only valid below an area.
    uint8_t *areaAbove;
    uint8_t *areaHere;
    bool damaged;
};
