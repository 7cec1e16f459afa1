// The chart's model and its pixels: bars in proportion to the frames' bytes,
// key frames in their colour and marked under the axis at their columns, the
// budget line on the row of the average frame.
#include "tools/qvxinfo/frame_size_chart.h"

#include <gtest/gtest.h>

#include "tools/qvxinfo/chart_pixels.h"

namespace {
// Present frames of the given sizes; the ones listed in keys are key frames.
std::vector<FrameRecordSize> Frames(const std::vector<uint32_t> &bytes, const std::vector<size_t> &keys) {
    std::vector<FrameRecordSize> frames;
    for (uint32_t b : bytes) frames.push_back(FrameRecordSize{b, false, true});
    for (size_t k : keys) frames[k].key = true;
    return frames;
}

// How many rows of the column, from the axis up, hold the colour.
int BarHeight(const ChartPixels &p, const ChartGeometry &g, int column, ChartColour colour) {
    int height = 0;
    for (int y = g.plotTop + g.plotHeight - 1; y >= 0 && PixelAt(p, column, y) == colour; --y) ++height;
    return height;
}
}  // namespace

TEST(FrameSizeChart, BudgetIsTheAverageOfThePresentFrames) {
    std::vector<FrameRecordSize> frames = Frames({100, 300, 200, 0}, {0});
    frames[3].present = false;  // a record cut off by the end of the file
    FrameSizeChart chart = ChartFrameSizes(frames);
    EXPECT_DOUBLE_EQ(chart.budgetBytes, 200.0);
    EXPECT_EQ(chart.largestBytes, 300u);
    EXPECT_DOUBLE_EQ(ChartFrameSizes({}).budgetBytes, 0.0);
}

TEST(FrameSizeChart, BarsRiseInProportionToTheirBytes) {
    FrameSizeChart chart = ChartFrameSizes(Frames({400, 100, 200, 300}, {}));
    ChartPixels p = RasteriseChart(chart, 410, 110);
    ChartGeometry g = ChartGeometryFor(chart, 410, 110);
    ASSERT_EQ(g.plotHeight, 98);
    // 100 and 200 of 400 bytes over 98 rows; both end below the budget line
    // (250 bytes), which would stop the count.
    const struct {
        size_t frame;
        int height;
    } cases[] = {{1, 25}, {2, 49}};
    for (const auto &c : cases)
        EXPECT_EQ(BarHeight(p, g, ColumnOfFrame(g, c.frame), kChartBar), c.height) << "frame " << c.frame;
    // The largest frame fills the plot: its bar runs up to the budget line and
    // on above it to the top.
    int first = ColumnOfFrame(g, 0);
    EXPECT_EQ(PixelAt(p, first, g.plotTop), kChartBar);
    EXPECT_EQ(PixelAt(p, first, g.plotTop - 1), kChartBackground);
}

TEST(FrameSizeChart, KeyFramesAreMarkedAtTheirColumns) {
    FrameSizeChart chart = ChartFrameSizes(Frames({50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, {0, 7}));
    ChartPixels p = RasteriseChart(chart, 110, 60);
    ChartGeometry g = ChartGeometryFor(chart, 110, 60);
    int underAxis = g.plotTop + g.plotHeight + 2;
    for (size_t f = 0; f < chart.frames.size(); ++f) {
        bool key = f == 0 || f == 7;
        int column = ColumnOfFrame(g, f);
        EXPECT_EQ(PixelAt(p, column, underAxis), key ? kChartKeyBar : kChartBackground) << "frame " << f;
        EXPECT_EQ(PixelAt(p, column, g.plotTop + g.plotHeight - 1), key ? kChartKeyBar : kChartBar) << "frame " << f;
    }
}

TEST(FrameSizeChart, BudgetLineLiesOnTheAverageRow) {
    FrameSizeChart chart = ChartFrameSizes(Frames({1000, 200, 200, 200, 400}, {0}));
    ChartPixels p = RasteriseChart(chart, 200, 120);
    ChartGeometry g = ChartGeometryFor(chart, 200, 120);
    int row = RowOfBytes(g, 400.0);
    EXPECT_EQ(row, g.plotTop + g.plotHeight - 43);  // 400 of 1000 bytes over 108 rows
    for (int x = g.plotLeft; x < g.plotLeft + g.plotWidth; x += 7) {
        EXPECT_EQ(PixelAt(p, x, row), kChartBudget) << "column " << x;
        EXPECT_NE(PixelAt(p, x, row - 1), kChartBudget) << "column " << x;
        EXPECT_NE(PixelAt(p, x, row + 1), kChartBudget) << "column " << x;
    }
}

TEST(FrameSizeChart, MoreFramesThanColumnsShareThem) {
    std::vector<uint32_t> bytes(1000, 10);
    FrameSizeChart chart = ChartFrameSizes(Frames(bytes, {999}));
    ChartPixels p = RasteriseChart(chart, 60, 40);
    ChartGeometry g = ChartGeometryFor(chart, 60, 40);
    EXPECT_EQ(ColumnOfFrame(g, 1000), g.plotLeft + g.plotWidth);
    EXPECT_EQ(PixelAt(p, ColumnOfFrame(g, 999), g.plotTop + g.plotHeight + 2), kChartKeyBar);
    EXPECT_EQ(PixelAt(p, g.plotLeft + g.plotWidth, g.plotTop + g.plotHeight - 1), kChartBackground);
}

TEST(FrameSizeChart, AxesFrameThePlot) {
    FrameSizeChart chart = ChartFrameSizes(Frames({10, 20}, {}));
    ChartPixels p = RasteriseChart(chart, 50, 40);
    ChartGeometry g = ChartGeometryFor(chart, 50, 40);
    EXPECT_EQ(PixelAt(p, g.plotLeft - 1, g.plotTop), kChartAxis);
    EXPECT_EQ(PixelAt(p, g.plotLeft + g.plotWidth - 1, g.plotTop + g.plotHeight), kChartAxis);
    EXPECT_EQ(PixelAt(p, 0, 0), kChartBackground);
}
