// The per-block decision record shared by the analysis and the plane encoder,
// with the block types and value streams it refers to.
//
// One record exists per 8x8 block slot of every coded plane (raster order)
// and one per 16x16 area. The analysis fills the option lists and the final
// choice; EncodePlane reads only chosenType, chosenParam, motionX and motionY.
#pragma once

#include <cstdint>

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

constexpr int kMaxBlockOptions = 32;

// Options are kept in increasing cost and decreasing error: option 0 is the
// cheapest, the last the most accurate. Costs are in 1/256 bit, errors are
// sums of absolute sample differences.
struct BlockRecord {
    int32_t promotionCost;  // cost of the next pending promotion (allocation)
    int8_t choice;          // index of the currently selected option
    int8_t optionCount;     // 0..32
    int8_t motionX;         // motion offset of the block, -15..15 (8x8 records)
    int8_t motionY;
    uint8_t optionType[kMaxBlockOptions];    // BlockType of each option
    uint16_t optionParam[kMaxBlockOptions];  // meaning depends on the type
    int32_t optionCost[kMaxBlockOptions];
    int32_t optionError[kMaxBlockOptions];
    // The final choice. The parameter by type: run: threshold in bits 0..7,
    // pattern index in bits 8..11; residue: event limit 0..127; intra and
    // inter: quantiser 0..15; fill: colour in bits 0..7; pattern: colour A in
    // bits 0..7, colour B in bits 8..15. For a scaled area the top-left
    // record holds BLOCK_SCALED and the parameter, the top-right record's
    // type is the sub-type, the lower two records hold BLOCK_SCALED.
    int32_t chosenParam;
    int32_t chosenCost;
    int32_t chosenError;
    int32_t chosenType;
};
