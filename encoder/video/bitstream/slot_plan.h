// What the plane walk does at each 8x8 slot, decided from the block records
// in the first pass and replayed in the second.
//
// A scaled area is coded at its top-left slot when that slot lies on an even
// block row and column, the 16x16 area fits the plane and the record to its
// right names one of the five sub-types; the slot below it (the lower half)
// is coded as a scaled record without a sub-type. Records that break these
// rules, or name no block type, are coded as skip blocks: a stream a decoder
// cannot follow, or pixels written outside the plane, can then not arise
// from any record set.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"

struct SlotPlan {
    uint8_t type;       // BlockType as coded, or kCoveredSlot
    uint8_t subType;    // scaled area top: its sub-type; lower half: 0
    uint8_t runValues;  // run blocks and scaled run areas: runs coded
    uint8_t runColors;  // and their colours
};

// The right-hand slot of a scaled pair: the walk passes over it.
constexpr uint8_t kCoveredSlot = 0xff;

inline bool IsScaledAreaTop(const SlotPlan &plan) { return plan.type == BLOCK_SCALED && plan.subType != 0; }

// plans holds the plans of all slots walked before (row, column).
SlotPlan PlanSlot(const BlockRecord *records, const SlotPlan *plans, int columns, int rows, int row, int column);
