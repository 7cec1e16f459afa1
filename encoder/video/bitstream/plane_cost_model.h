// Per-plane adaptive estimates of what each kind of coded value costs, in
// cost units (1/256 bit). Four models live in the encoder instance (Y, Cr,
// Cb, alpha) and learn from frame to frame; everything that changes a model
// is here. In a frame's life:
//   RefreshCostEstimates  before the analysis: the windows become estimates;
//   EstimateColorCost     before the analysis: the colour cost from content;
//   FeedPlaneCostModel    after coding: what the streams really cost;
//   CarryColorCorrection  after coding: the colour estimate's error, kept.
// The analysis only reads a model.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/value_stream.h"

// Samples of the last four frames; index 0 is the newest.
struct CostWindow {
    uint32_t min;
    uint32_t max;
    uint32_t bits[4];
    uint32_t counts[4];
};

struct PlaneCostModel {
    int32_t blockTypeCost;
    int32_t subBlockTypeCost;
    int32_t colorCost;
    int32_t patternCost;
    int32_t motionCost;
    int32_t dcIntraCost;
    int32_t dcInterCost;
    int32_t runCost;
    CostWindow blockTypeWindow;
    CostWindow subBlockTypeWindow;
    uint32_t colorMin;
    uint32_t colorMax;
    uint32_t colorBitSum;
    int32_t colorOffset;
    uint32_t colorCount;
    CostWindow patternWindow;
    CostWindow motionWindow;
    CostWindow dcIntraWindow;
    CostWindow dcInterWindow;
    CostWindow runWindow;
};

// The starting values of a new encoder instance, the same for every plane.
void InitPlaneCostModel(PlaneCostModel *model);

// Turns each window's four samples into its estimate and ages the window.
void RefreshCostEstimates(PlaneCostModel *model);

// Sets colorCost from the histogram of the plane's changing pixels; reference
// is null on key frames.
void EstimateColorCost(const uint8_t *plane, PlaneCostModel *model, const uint8_t *reference, uint32_t width,
                       uint32_t height);

// What a coded plane teaches its model: for each stream that carried at least
// kFewestSampleItems items, the bits it took and the item count plus one
// become the newest sample of its window (for colours: colorBitSum and
// colorCount). An item is one value, except for patterns (one block's 8
// bytes) and motion (an x and y offset pair, the two streams' bits together).
// A stream with fewer items leaves its newest sample as it was.
constexpr uint32_t kFewestSampleItems = 11;
void FeedPlaneCostModel(PlaneCostModel *model, const StreamTotals totals[kStreamCount]);

// After coding: the plane's real average colour cost minus the raw estimate.
void CarryColorCorrection(PlaneCostModel *model);
