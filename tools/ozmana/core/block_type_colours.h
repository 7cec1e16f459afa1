// The colour of each block type in the analyser's maps and legend: kept
// apart by hue and brightness, so that neighbouring types read apart and
// the copies (skip) stay quiet behind what was coded anew.
#pragma once

#include "quarvdec.h"
#include "tools/qvxinfo/frame_size_chart.h"

extern const ChartColour kBlockTypeColours[QVXD_BLOCK_TYPES];

// Drawn around each scaled area, and the colour a type out of range gets.
const ChartColour kScaledAreaOutline{0, 0, 0};
const ChartColour kUnknownBlockColour{255, 255, 255};

ChartColour BlockTypeColour(int type);
