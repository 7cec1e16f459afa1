// Keeping a plane's cost model current: the window estimates before each
// frame, the colour estimate from the frame's content, and the colour
// correction carried to the next frame.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/plane_cost_model.h"

// Turns each window's four samples into its estimate and ages the window.
void RefreshCostEstimates(PlaneCostModel *model);
// Sets colorCost from the histogram of the plane's changing pixels; reference
// is null on key frames.
void EstimateColorCost(const uint8_t *plane, PlaneCostModel *model, const uint8_t *reference, uint32_t width,
                       uint32_t height);
// After coding: the plane's real average colour cost minus the raw estimate.
void CarryColorCorrection(PlaneCostModel *model);
