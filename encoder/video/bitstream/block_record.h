// The per-block decision record shared by the analysis and the plane encoder.
//
// One record exists per 8x8 block slot of every coded plane (raster order)
// and one per 16x16 area. The analysis fills the option lists and the final
// choice; EncodePlane reads only chosenType, chosenParam, motionX and motionY.
#pragma once

#include <cstdint>

#include "format/video/block_types.h"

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
