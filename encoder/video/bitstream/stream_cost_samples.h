// What a coded plane teaches its cost model: for each stream that carried
// more than 10 items, the bits it took and the item count plus one become
// the newest sample of its window (for colours: colorBitSum and colorCount).
// An item is one value, except for patterns (one block's 8 bytes) and
// motion (an x and y offset pair, the two streams' bits together). A stream
// with 10 items or fewer leaves its newest sample as it was.
#pragma once

#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "encoder/video/bitstream/value_stream.h"

constexpr uint32_t kFewestSampleItems = 11;

void FeedPlaneCostModel(PlaneCostModel *model, const StreamTotals totals[kStreamCount]);
