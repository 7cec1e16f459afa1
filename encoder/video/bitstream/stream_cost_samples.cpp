/*
 * Maps the emitted totals of each stream onto the cost model's fields; pattern and motion totals
 * are regrouped into per-block and per-pair items first.
 */
#include "encoder/video/bitstream/stream_cost_samples.h"

namespace {

constexpr uint32_t kPatternBytesPerBlock = 8;

void StoreSample(CostWindow *window, uint32_t items, uint32_t bits) {
    // At exactly 11 items, the bits and a count of 12 are stored; fewer items leave slot 0
    // untouched.
    if (items >= kFewestSampleItems) {
        window->bits[0] = bits;
        window->counts[0] = items + 1;
    }
}

}  // namespace

void FeedPlaneCostModel(PlaneCostModel *model, const StreamTotals totals[kStreamCount]) {
    StoreSample(&model->blockTypeWindow, totals[STREAM_BLOCK_TYPES].values, totals[STREAM_BLOCK_TYPES].bits);
    StoreSample(&model->subBlockTypeWindow, totals[STREAM_SUB_BLOCK_TYPES].values, totals[STREAM_SUB_BLOCK_TYPES].bits);
    if (totals[STREAM_COLORS].values >= kFewestSampleItems) {
        model->colorBitSum = totals[STREAM_COLORS].bits;
        model->colorCount = totals[STREAM_COLORS].values + 1;
    }
    // 800 pattern bytes count as 100 blocks and are stored with a count of 101.
    StoreSample(&model->patternWindow, totals[STREAM_PATTERNS].values / kPatternBytesPerBlock,
                totals[STREAM_PATTERNS].bits);
    // Each motion item is an x and y pair, so the x stream's count is the item count.
    StoreSample(&model->motionWindow, totals[STREAM_X_OFFSETS].values,
                totals[STREAM_X_OFFSETS].bits + totals[STREAM_Y_OFFSETS].bits);
    StoreSample(&model->dcIntraWindow, totals[STREAM_INTRA_DC].values, totals[STREAM_INTRA_DC].bits);
    StoreSample(&model->dcInterWindow, totals[STREAM_INTER_DC].values, totals[STREAM_INTER_DC].bits);
    StoreSample(&model->runWindow, totals[STREAM_RUNS].values, totals[STREAM_RUNS].bits);
}
