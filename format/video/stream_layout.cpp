#include "format/video/stream_layout.h"

#include "format/bits/bit_length.h"

// Colours: 64 per raw block; runs: a run block has at most 48 runs (a
// literal of one is followed by a fill of two or more, or the block ends).
const StreamLayout kStreamLayouts[kStreamCount] = {
    {4, 0, 1, false},      // STREAM_BLOCK_TYPES
    {4, 0, 1, true},       // STREAM_SUB_BLOCK_TYPES
    {8, 0, 64, false},     // STREAM_COLORS
    {8, 0, 8, false},      // STREAM_PATTERNS
    {5, 16, 1, false},     // STREAM_X_OFFSETS, -16..15
    {5, 16, 1, false},     // STREAM_Y_OFFSETS
    {11, 0, 1, false},     // STREAM_INTRA_DC, 0..2047
    {11, 1024, 1, false},  // STREAM_INTER_DC, -1024..1023
    {4, 0, 48, false},     // STREAM_RUNS, run length - 1
};

uint32_t RowValueLimit(StreamId stream, int width) {
    const StreamLayout &layout = kStreamLayouts[stream];
    const int columns = layout.perTwoColumns ? width / 16 : width / 8;
    return static_cast<uint32_t>(layout.perColumn * columns);
}

int CountFieldBits(StreamId stream, int width) {
    return BitLength(kChunkCloseCount - 1 + RowValueLimit(stream, width));
}
