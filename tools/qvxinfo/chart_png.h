// Writes the chart's pixels as a PNG file through libpng.
#pragma once
#include <string>

#include "tools/qvxinfo/chart_pixels.h"

// False with the reason in *problem when the file could not be written.
bool WriteChartPng(const ChartPixels &pixels, const char *path, std::string *problem);
