// Per-plane adaptive estimates of what each kind of coded value costs, in
// cost units (1/256 bit). Four models live in the encoder instance (Y, Cr,
// Cb, alpha) and learn from frame to frame.
#pragma once

#include <cstdint>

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
