// The analyser's view of a frame drawn into pixels by one function, so that
// the PNG qvxinfo --blocks writes and the window OzmAna shows hold the same
// picture: the decoded picture with the luma map beside it, the Cr, Cb and
// alpha maps under them (each 8x8 block filled in its type's colour, scaled
// areas outlined), a legend of the colours, and a bar of the frame's size
// against the file's average frame and the header's largest-frame field.
#pragma once

#include <string>

#include "tools/ozmana/core/analysed_frame.h"
#include "tools/qvxinfo/chart_pixels.h"

// Where the parts of the view lie, for the tests and the window.
struct ViewPanel {
    bool shown = false;
    int left = 0, top = 0, width = 0, height = 0;
};

struct AnalysisLayout {
    int width = 0, height = 0;
    int zoom = 1;       // view pixels per picture pixel
    int blockSize = 8;  // view pixels per block side, every plane
    ViewPanel picture;
    ViewPanel planes[4];  // indexed by QVXD_PLANE_...
    int legendTop = 0, legendColumns = 1, legendEntryWidth = 0;
    ViewPanel bar;  // the size bar; the caption above it, the marks' key under it
};

const ChartColour kViewBackground{255, 255, 255};
const ChartColour kViewText{0, 0, 0};
const ChartColour kSizeBarBackground{232, 232, 232};
const ChartColour kSizeBarLargest{0, 0, 0};

AnalysisLayout AnalysisLayoutFor(const AnalysedFrame &frame);
ChartPixels RasteriseAnalysisView(const AnalysedFrame &frame);

// "Frame 3 of 120: 4213 bytes (key)", frames counted from 1.
std::string FrameCaption(const AnalysedFrame &frame);
// Where the bar's fill for bytes ends, and the marks of the average and the
// largest-frame field stand: one scale for all three.
int BarColumnOf(const AnalysedFrame &frame, const ViewPanel &bar, double bytes);
