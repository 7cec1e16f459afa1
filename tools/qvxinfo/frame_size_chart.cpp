/*
 * Turns a list of frame sizes into a chart and maps frames and byte counts to pixel positions.
 * ChartFrameSizes finds the largest record and the average of the present frames. ChartGeometryFor
 * places the plot inside the margins and makes its top value the largest record. ColumnOfFrame and
 * RowOfBytes convert positions through that geometry.
 */
#include "tools/qvxinfo/frame_size_chart.h"

#include <algorithm>
#include <cmath>

namespace {
// Room left of the plot for the axis, and under it for the key-frame marks.
const int kLeftMargin = 6, kRightMargin = 4, kTopMargin = 4, kBottomMargin = 8;
}  // namespace

FrameSizeChart ChartFrameSizes(const std::vector<FrameRecordSize> &frames) {
    FrameSizeChart chart;
    chart.frames = frames;
    uint64_t total = 0;
    size_t present = 0;
    for (const FrameRecordSize &f : frames) {
        if (!f.present) continue;
        total += f.bytes;
        ++present;
        chart.largestBytes = std::max(chart.largestBytes, f.bytes);
    }
    chart.budgetBytes = present ? static_cast<double>(total) / static_cast<double>(present) : 0;
    return chart;
}

ChartGeometry ChartGeometryFor(const FrameSizeChart &chart, int width, int height) {
    ChartGeometry g;
    g.plotLeft = kLeftMargin;
    g.plotTop = kTopMargin;
    // At least one pixel each way, so even a tiny picture gets a plot.
    g.plotWidth = std::max(1, width - kLeftMargin - kRightMargin);
    g.plotHeight = std::max(1, height - kTopMargin - kBottomMargin);
    g.frameCount = chart.frames.size();
    // At least 1, so RowOfBytes never divides by zero when no frame is present.
    g.topBytes = std::max(1.0, static_cast<double>(chart.largestBytes));
    return g;
}

int ColumnOfFrame(const ChartGeometry &g, size_t frame) {
    if (g.frameCount == 0) return g.plotLeft;
    // Widening to 64 bits keeps frame * plotWidth from overflowing. With 630 columns and 1260
    // frames, frame 3 starts at 6 + 1890 / 1260 = 7, and each column holds two frames.
    return g.plotLeft +
           static_cast<int>(static_cast<uint64_t>(frame) * static_cast<uint64_t>(g.plotWidth) / g.frameCount);
}

int RowOfBytes(const ChartGeometry &g, double bytes) {
    // Clamped to [0, 1], so sizes above topBytes reach the plot's top row. Example: plotHeight 188
    // and topBytes 1000 make 500 bytes rise 94 rows, to row 4 + 188 - 94 = 98.
    double fraction = std::min(1.0, std::max(0.0, bytes / g.topBytes));
    int rise = static_cast<int>(std::lround(fraction * g.plotHeight));
    return g.plotTop + g.plotHeight - rise;
}
