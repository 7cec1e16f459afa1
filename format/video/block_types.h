// The block types of an 8x8 slot and the value streams of a plane, as a
// plane's bit stream names them.
#pragma once

// The ten coding modes of an 8x8 slot: 4-bit values of the block-type streams.
enum BlockType : int {
    BLOCK_SKIP = 0,     // the previous frame's block at the same place
    BLOCK_SCALED = 1,   // a 16x16 area coded as one half-resolution block
    BLOCK_MOTION = 2,   // the previous frame's block displaced by the offset
    BLOCK_RUN = 3,      // runs of colours along one of 16 scan patterns
    BLOCK_RESIDUE = 4,  // motion copy plus a bit-plane pixel correction
    BLOCK_INTRA = 5,    // quantised transform of the pixels
    BLOCK_FILL = 6,     // one colour
    BLOCK_INTER = 7,    // motion copy plus a quantised transform of the difference
    BLOCK_PATTERN = 8,  // two colours and one bit per pixel
    BLOCK_RAW = 9,      // 64 colours
    // Only in area records: keep the four 8x8 choices instead of the area.
    BLOCK_KEEP_FOUR = 15,
};

constexpr int kBlockTypeCount = 10;

// The nine value streams of a plane, in the order a payload serves them.
enum StreamId : int {
    STREAM_BLOCK_TYPES = 0,
    STREAM_SUB_BLOCK_TYPES = 1,
    STREAM_COLORS = 2,
    STREAM_PATTERNS = 3,
    STREAM_X_OFFSETS = 4,
    STREAM_Y_OFFSETS = 5,
    STREAM_INTRA_DC = 6,
    STREAM_INTER_DC = 7,
    STREAM_RUNS = 8,
};

constexpr int kStreamCount = 9;

// Inline fields of blocks: a transform block's quantiser index and a residue
// block's event limit.
constexpr int kQuantiserBits = 4;
constexpr int kEventLimitBits = 7;

// The farthest a motion offset reaches in each direction (the offset streams
// have codes for -15..15 only).
constexpr int kMotionRange = 15;

// The block types a scaled 16x16 area may be coded as (its sub-type).
inline bool IsScaledSubType(int type) {
    return type == BLOCK_RUN || type == BLOCK_INTRA || type == BLOCK_FILL || type == BLOCK_PATTERN || type == BLOCK_RAW;
}
