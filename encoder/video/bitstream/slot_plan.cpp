/*
 * Decides each slot's coded type from its record, keeping a scaled record only where it forms a
 * valid 16x16 area top or the lower half of one.
 */
#include "encoder/video/bitstream/slot_plan.h"

namespace {

SlotPlan PlanScaled(const BlockRecord *records, const SlotPlan *plans, int columns, int rows, int row, int column) {
    const int index = row * columns + column;
    // A slot in column 3, the last column or the last block row cannot start an area.
    const bool fitsArea = column % 2 == 0 && column + 1 < columns && row + 1 < rows;
    if (row % 2 == 0) {
        // The sub-type sits in the record to the right, which the last
        // column does not have.
        const int subType = fitsArea ? records[index + 1].chosenType : BLOCK_SKIP;
        if (fitsArea && IsScaledSubType(subType)) {
            return {BLOCK_SCALED, static_cast<uint8_t>(subType), 0, 0};
        }
    } else if (IsScaledAreaTop(plans[index - columns])) {
        return {BLOCK_SCALED, 0, 0, 0};
    }
    return {BLOCK_SKIP, 0, 0, 0};
}

}  // namespace

SlotPlan PlanSlot(const BlockRecord *records, const SlotPlan *plans, int columns, int rows, int row, int column) {
    const int type = records[row * columns + column].chosenType;
    if (type == BLOCK_SCALED) {
        return PlanScaled(records, plans, columns, rows, row, column);
    }
    if (type < 0 || type >= kBlockTypeCount) {
        return {BLOCK_SKIP, 0, 0, 0};
    }
    return {static_cast<uint8_t>(type), 0, 0, 0};
}
