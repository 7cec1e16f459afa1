/*
 * Keeps a window of four samples per kind of value, each sample a bit total and an item count, and
 * turns the window into a clamped cost per item in 1/256 bit. Colours have no window: their
 * estimate comes from the content and is corrected by the error of the previous frame.
 * RefreshCostEstimates ages the windows, so FeedPlaneCostModel later overwrites slot 0. The colour
 * fields pass from EstimateColorCost through FeedPlaneCostModel to CarryColorCorrection, which
 * leaves the error in colorBitSum for the next estimate.
 */
#include "encoder/video/bitstream/plane_cost_model.h"

#include <cstdlib>
#include <cstring>

#include "encoder/video/bitstream/histogram_bytes.h"

namespace {

// Four equal samples of 10 items: block types at 17 bits give 68 * 256 / 40 = 435 units, inside
// 102..1024.
CostWindow StartingWindow(uint32_t min, uint32_t max, uint32_t bits) {
    CostWindow w{};
    w.min = min;
    w.max = max;
    for (int i = 0; i < 4; ++i) {
        w.bits[i] = bits;
        w.counts[i] = 10;
    }
    return w;
}

// The estimate is taken from all four samples before the shift, so it reflects the window as the
// last FeedPlaneCostModel left it.
int32_t RefreshWindow(CostWindow *w) {
    uint32_t bits = w->bits[0] + w->bits[1] + w->bits[2] + w->bits[3];
    uint32_t counts = w->counts[0] + w->counts[1] + w->counts[2] + w->counts[3];
    // Slot 0 keeps its value after the shift, so a frame that feeds no sample repeats the newest
    // one.
    for (int i = 3; i > 0; --i) {
        w->bits[i] = w->bits[i - 1];
        w->counts[i] = w->counts[i - 1];
    }
    // A window with no counts falls back to its maximum.
    uint32_t estimate = counts ? bits * 256 / counts : w->max;
    if (estimate < w->min) estimate = w->min;
    if (estimate > w->max) estimate = w->max;
    return static_cast<int32_t>(estimate);
}

constexpr uint32_t kPatternBytesPerBlock = 8;

// Too few items leave slot 0 as it stood after the shift.
void StoreSample(CostWindow *window, uint32_t items, uint32_t bits) {
    if (items >= kFewestSampleItems) {
        window->bits[0] = bits;
        window->counts[0] = items + 1;
    }
}

}  // namespace

void InitPlaneCostModel(PlaneCostModel *model) {
    memset(model, 0, sizeof *model);
    model->blockTypeWindow = StartingWindow(102, 1024, 17);
    model->subBlockTypeWindow = StartingWindow(76, 1024, 13);
    model->patternWindow = StartingWindow(8192, 16384, 510);
    model->motionWindow = StartingWindow(1024, 2560, 80);
    model->dcIntraWindow = StartingWindow(1152, 2816, 94);
    model->dcInterWindow = StartingWindow(947, 2816, 60);
    model->runWindow = StartingWindow(384, 1024, 35);
    model->colorMin = 640;   // 2.5 bits
    model->colorMax = 2048;  // 8 bits
}

void RefreshCostEstimates(PlaneCostModel *m) {
    m->blockTypeCost = RefreshWindow(&m->blockTypeWindow);
    m->subBlockTypeCost = RefreshWindow(&m->subBlockTypeWindow);
    m->patternCost = RefreshWindow(&m->patternWindow);
    m->motionCost = RefreshWindow(&m->motionWindow);
    m->dcIntraCost = RefreshWindow(&m->dcIntraWindow);
    m->dcInterCost = RefreshWindow(&m->dcInterWindow);
    m->runCost = RefreshWindow(&m->runWindow);
}

// The histogram counts a pixel only when it differs from the sample before it in raster order,
// including across row ends, and, when there is a reference, differs from the reference sample by
// more than 1.
void EstimateColorCost(const uint8_t *plane, PlaneCostModel *m, const uint8_t *reference, uint32_t width,
                       uint32_t height) {
    uint32_t histogram[256] = {};
    uint32_t total = 0;
    uint32_t samples = width * height;
    int previous = plane[0] - 1;  // the first pixel always counts as a change
    for (uint32_t i = 0; i < samples; ++i) {
        int value = plane[i];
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
    // Raw is bits per changed pixel in cost units. colorBitSum holds the correction that
    // CarryColorCorrection left, possibly below zero as a wrapped uint32, and the int32 view of
    // the sum takes that back.
    int32_t estimate = static_cast<int32_t>(raw + m->colorBitSum);
    if (estimate < static_cast<int32_t>(m->colorMin))
        estimate = static_cast<int32_t>(m->colorMin);
    else if (static_cast<uint32_t>(estimate) > m->colorMax)
        estimate = static_cast<int32_t>(m->colorMax);
    m->colorCost = estimate;
    // A one-sample prior: replaced by the real totals when the plane codes
    // more than ten colours.
    m->colorOffset = m->colorCost - static_cast<int32_t>(raw);
    // Without a replacement from FeedPlaneCostModel, CarryColorCorrection rebuilds the average
    // from this prior, that is, from the cost truncated to whole bits.
    m->colorBitSum = static_cast<uint32_t>(m->colorCost) / 256;
    m->colorCount = 1;
}

void FeedPlaneCostModel(PlaneCostModel *model, const StreamTotals totals[kStreamCount]) {
    StoreSample(&model->blockTypeWindow, totals[STREAM_BLOCK_TYPES].values, totals[STREAM_BLOCK_TYPES].bits);
    StoreSample(&model->subBlockTypeWindow, totals[STREAM_SUB_BLOCK_TYPES].values, totals[STREAM_SUB_BLOCK_TYPES].bits);
    // Colours get no window: their bits and count go straight to CarryColorCorrection.
    if (totals[STREAM_COLORS].values >= kFewestSampleItems) {
        model->colorBitSum = totals[STREAM_COLORS].bits;
        model->colorCount = totals[STREAM_COLORS].values + 1;
    }
    StoreSample(&model->patternWindow, totals[STREAM_PATTERNS].values / kPatternBytesPerBlock,
                totals[STREAM_PATTERNS].bits);
    StoreSample(&model->motionWindow, totals[STREAM_X_OFFSETS].values,
                totals[STREAM_X_OFFSETS].bits + totals[STREAM_Y_OFFSETS].bits);
    StoreSample(&model->dcIntraWindow, totals[STREAM_INTRA_DC].values, totals[STREAM_INTRA_DC].bits);
    StoreSample(&model->dcInterWindow, totals[STREAM_INTER_DC].values, totals[STREAM_INTER_DC].bits);
    StoreSample(&model->runWindow, totals[STREAM_RUNS].values, totals[STREAM_RUNS].bits);
}

// With 500 bits over 100 colours the real average is 500 * 256 / 101 = 1267 units, and the result
// is 1267 minus the raw estimate, since colorCost - colorOffset equals raw.
void CarryColorCorrection(PlaneCostModel *m) {
    m->colorBitSum = m->colorBitSum * 256 / m->colorCount - static_cast<uint32_t>(m->colorCost) +
                     static_cast<uint32_t>(m->colorOffset);
}
