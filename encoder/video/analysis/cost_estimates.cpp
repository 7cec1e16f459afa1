/*
 * Keeps a plane cost model's estimates current. Each estimate is in 1/256 bit units and comes from
 * a four-slot window of bits and counts, or, for colour, from a histogram of the plane's changing
 * pixels. EstimateColorCost leaves colorBitSum and colorCount as a one-sample prior, and
 * CarryColorCorrection later reads them with colorOffset to carry a correction into the next
 * estimate.
 */
#include "encoder/video/analysis/cost_estimates.h"

#include <cstdlib>

#include "encoder/video/analysis/histogram_bytes.h"

namespace {
// Averages all four slots, then ages the window by moving slots 0..2 into 1..3; slot 0 keeps its
// value until the caller writes new data.
int32_t RefreshWindow(CostWindow *w) {
    uint32_t bits = w->bits[0] + w->bits[1] + w->bits[2] + w->bits[3];
    uint32_t counts = w->counts[0] + w->counts[1] + w->counts[2] + w->counts[3];
    for (int i = 3; i > 0; --i) {
        w->bits[i] = w->bits[i - 1];
        w->counts[i] = w->counts[i - 1];
    }
    // An empty window gives max. Otherwise, for example, 30 bits over 12 counts gives 30 * 256 /
    // 12 = 640, which is then clamped to [min, max].
    uint32_t estimate = counts ? bits * 256 / counts : w->max;
    if (estimate < w->min) estimate = w->min;
    if (estimate > w->max) estimate = w->max;
    return static_cast<int32_t>(estimate);
}
}  // namespace

void RefreshCostEstimates(PlaneCostModel *m) {
    m->blockTypeCost = RefreshWindow(&m->blockTypeWindow);
    m->subBlockTypeCost = RefreshWindow(&m->subBlockTypeWindow);
    m->patternCost = RefreshWindow(&m->patternWindow);
    m->motionCost = RefreshWindow(&m->motionWindow);
    m->dcIntraCost = RefreshWindow(&m->dcIntraWindow);
    m->dcInterCost = RefreshWindow(&m->dcInterWindow);
    m->runCost = RefreshWindow(&m->runWindow);
}

void EstimateColorCost(const uint8_t *plane, PlaneCostModel *m, const uint8_t *reference, uint32_t width,
                       uint32_t height) {
    uint32_t histogram[256] = {};
    uint32_t total = 0;
    uint32_t samples = width * height;
    int previous = plane[0] - 1;  // the first pixel always counts as a change
    for (uint32_t i = 0; i < samples; ++i) {
        int value = plane[i];
        // With a reference, a pixel that differs from the previous pixel still counts only if it
        // is more than 1 away from the co-located reference pixel. So 100 against a reference of
        // 101 is skipped.
        bool changed = value != previous && (!reference || std::abs(value - reference[i]) > 1);
        if (changed) {
            ++histogram[value];
            ++total;
        }
        previous = value;
    }
    // 64-bit: a large plane of rich content passes 2^32 in the product.
    uint32_t raw =
        total ? static_cast<uint32_t>(uint64_t{HistogramBytes(histogram, total)} * 2048 / total) : m->colorMin;
    // Adds the correction carried from the previous plane to the raw estimate before clamping.
    int32_t estimate = static_cast<int32_t>(raw + m->colorBitSum);
    if (estimate < static_cast<int32_t>(m->colorMin))
        estimate = static_cast<int32_t>(m->colorMin);
    else if (static_cast<uint32_t>(estimate) > m->colorMax)
        estimate = static_cast<int32_t>(m->colorMax);
    m->colorCost = estimate;
    // A one-sample prior: replaced by the real totals when the plane codes
    // more than ten colours.
    m->colorOffset = m->colorCost - static_cast<int32_t>(raw);
    m->colorBitSum = static_cast<uint32_t>(m->colorCost) / 256;
    m->colorCount = 1;
}

void CarryColorCorrection(PlaneCostModel *m) {
    // With the prior untouched, this gives back colorOffset. For example, colorCost 1024 and raw
    // 900 give offset 124 and bitSum 4, and then 4 * 256 / 1 - 1024 + 124 = 124.
    m->colorBitSum = m->colorBitSum * 256 / m->colorCount - static_cast<uint32_t>(m->colorCost) +
                     static_cast<uint32_t>(m->colorOffset);
}
