// Fixed properties of the nine value streams of a plane: how wide a value is
// held, its bias, and how many values one block row can add (which sets the
// width of each chunk's count field).
#pragma once

#include <cstdint>

#include "format/video/block_types.h"

struct StreamLayout {
    int elementBits;     // packed width of a stored value
    int bias;            // added before packing, taken off on emission
    int perColumn;       // values one 8-pixel column of a block row can add
    bool perTwoColumns;  // sub-block types: one value per 16 pixels instead
};

extern const StreamLayout kStreamLayouts[kStreamCount];

// A chunk is closed at the first block-row end where it holds this many.
constexpr uint32_t kChunkCloseCount = 512;

// The most values one block row adds to stream in a plane of width pixels.
uint32_t RowValueLimit(StreamId stream, int width);

// Width of the count field: BitLength(511 + RowValueLimit). The format
// covers widths up to 4032, where it reaches 15 bits.
int CountFieldBits(StreamId stream, int width);

constexpr int kMaxPlaneWidth = 4032;

// Chunk bodies: a stream of zeros is a flag bit and a field of this many
// zero bits; DC values are sent as differences in groups of this many.
constexpr int kAllZeroFieldBits = 4;
constexpr int kDcGroupSize = 8;
