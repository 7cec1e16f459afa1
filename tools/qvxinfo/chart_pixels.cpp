/*
 * Rasterises a frame-size chart into an RGB pixel buffer and converts that buffer for other
 * readers. RasteriseChart clears the picture to the background and asks ChartGeometryFor where the
 * plot lies. It then draws the bars, then the two axis lines, then the budget line, so a later
 * step paints over an earlier one where they overlap. Every drawing step goes through
 * FillRectangle, which clips to the picture. BottomUpBgrRows and PixelAt only read the finished
 * buffer.
 */
#include "tools/qvxinfo/chart_pixels.h"

#include <algorithm>

namespace {
// How far the key-frame marks reach below the axis.
const int kKeyMarkLength = 5;
// Bars at least this many columns wide give up their last column to a background gap.
const int kGapFromWidth = 4;

void DrawBars(const FrameSizeChart &chart, const ChartGeometry &g, ChartPixels *p) {
    int axisRow = g.plotTop + g.plotHeight;
    for (size_t f = 0; f < chart.frames.size(); ++f) {
        const FrameRecordSize &frame = chart.frames[f];
        int left = ColumnOfFrame(g, f);
        // With left 10 and next 14, the bar covers columns 10 to 12 and leaves 13 blank. With next
        // 12 it keeps both columns. When frames outnumber columns and next equals left, max still
        // gives the bar one column, which overlaps its neighbour.
        int next = ColumnOfFrame(g, f + 1);
        // Wide bars keep a column of background between them, to be told apart.
        int right = std::max(left + 1, next - (next - left >= kGapFromWidth ? 1 : 0));
        ChartColour colour = frame.key ? kChartKeyBar : kChartBar;
        // An absent frame draws no bar, but a key frame still gets its mark. The bar fills from
        // RowOfBytes down to the row just above the axis, because bottom is exclusive.
        if (frame.present) FillRectangle(p, left, RowOfBytes(g, frame.bytes), right, axisRow, colour);
        if (frame.key) FillRectangle(p, left, axisRow + 1, right, axisRow + 1 + kKeyMarkLength, kChartKeyBar);
    }
}
}  // namespace

ChartPixels RasteriseChart(const FrameSizeChart &chart, int width, int height) {
    ChartPixels p;
    p.width = width;
    p.height = height;
    // Three bytes per pixel. The size_t cast makes width * height be computed without int
    // overflow.
    p.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    FillRectangle(&p, 0, 0, width, height, kChartBackground);
    ChartGeometry g = ChartGeometryFor(chart, width, height);
    DrawBars(chart, g, &p);
    int axisRow = g.plotTop + g.plotHeight;
    // The vertical axis is the single column left of the plot, reaching down through the axis row.
    // The horizontal axis starts in that same column, so the two meet at the corner.
    FillRectangle(&p, g.plotLeft - 1, g.plotTop, g.plotLeft, axisRow + 1, kChartAxis);
    FillRectangle(&p, g.plotLeft - 1, axisRow, g.plotLeft + g.plotWidth, axisRow + 1, kChartAxis);
    // A chart with no present frames has a budget of 0 and so gets no line.
    if (chart.budgetBytes > 0) {
        int budgetRow = RowOfBytes(g, chart.budgetBytes);
        FillRectangle(&p, g.plotLeft, budgetRow, g.plotLeft + g.plotWidth, budgetRow + 1, kChartBudget);
    }
    return p;
}

// Because the coordinates are clipped first, negative or oversized values are harmless. An empty
// or inverted rectangle runs neither loop.
void FillRectangle(ChartPixels *p, int left, int top, int right, int bottom, ChartColour c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, p->width);
    bottom = std::min(bottom, p->height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            uint8_t *at = &p->rgb[(static_cast<size_t>(y) * p->width + x) * 3];
            at[0] = c.red;
            at[1] = c.green;
            at[2] = c.blue;
        }
    }
}

std::vector<uint8_t> BottomUpBgrRows(const ChartPixels &pixels) {
    // Each row is rounded up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16,
    // and the padding stays 0.
    size_t stride = (static_cast<size_t>(pixels.width) * 3 + 3) & ~static_cast<size_t>(3);
    std::vector<uint8_t> rows(stride * pixels.height, 0);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t *from = &pixels.rgb[static_cast<size_t>(y) * pixels.width * 3];
        // Source row y lands in destination row height - 1 - y, and each pixel's first and third
        // bytes swap places.
        uint8_t *to = &rows[static_cast<size_t>(pixels.height - 1 - y) * stride];
        for (int x = 0; x < pixels.width; ++x) {
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    return rows;
}

ChartColour PixelAt(const ChartPixels &pixels, int x, int y) {
    // There is no bounds check, so x must lie in [0, width) and y in [0, height).
    const uint8_t *at = &pixels.rgb[(static_cast<size_t>(y) * pixels.width + x) * 3];
    return ChartColour{at[0], at[1], at[2]};
}
