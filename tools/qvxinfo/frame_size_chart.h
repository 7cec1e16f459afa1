// The chart of a file's frame sizes over time that qvxinfo --chart writes
// and OzmInfo shows: one bar per frame, key frames in their own colour with a
// mark under the axis, and the file's per-frame budget as a line.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/qvxinfo/file_description.h"

struct FrameSizeChart {
    std::vector<FrameRecordSize> frames;
    // The average record of the present frames: their bytes over their count.
    // A Quarv header declares a frame rate but no data rate, so the file's own
    // average is the budget its frames are measured against.
    double budgetBytes = 0;
    uint32_t largestBytes = 0;
};

FrameSizeChart ChartFrameSizes(const std::vector<FrameRecordSize> &frames);

struct ChartColour {
    uint8_t red, green, blue;
};

inline bool operator==(ChartColour a, ChartColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(ChartColour a, ChartColour b) { return !(a == b); }

const ChartColour kChartBackground{255, 255, 255};
const ChartColour kChartAxis{0, 0, 0};
const ChartColour kChartBar{112, 144, 176};
const ChartColour kChartKeyBar{208, 32, 32};
const ChartColour kChartBudget{0, 160, 0};

// Where the plot lies in the picture. Frame f takes the columns
// [ColumnOfFrame(f), ColumnOfFrame(f + 1)), at least one; a bar of B bytes
// rises from the row above the axis to RowOfBytes(B).
struct ChartGeometry {
    int plotLeft, plotTop, plotWidth, plotHeight;  // inside the axes
    size_t frameCount;
    double topBytes;  // the value the plot's top row stands for
};

ChartGeometry ChartGeometryFor(const FrameSizeChart &chart, int width, int height);
int ColumnOfFrame(const ChartGeometry &g, size_t frame);
int RowOfBytes(const ChartGeometry &g, double bytes);
