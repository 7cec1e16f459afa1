// The chart drawn into pixels by one function, so that the PNG qvxinfo
// writes and the window OzmInfo shows hold the same picture.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/qvxinfo/frame_size_chart.h"

// Rows top first, three bytes a pixel in the order red, green, blue.
struct ChartPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

const int kChartWidth = 640, kChartHeight = 200;

ChartPixels RasteriseChart(const FrameSizeChart &chart, int width, int height);
// Fills [left, right) x [top, bottom), clipped to the picture.
void FillRectangle(ChartPixels *pixels, int left, int top, int right, int bottom, ChartColour colour);
// The rows as a Windows device-independent bitmap of 24 bits holds them:
// bottom row first, blue-green-red, each padded to four bytes.
std::vector<uint8_t> BottomUpBgrRows(const ChartPixels &pixels);
ChartColour PixelAt(const ChartPixels &pixels, int x, int y);
