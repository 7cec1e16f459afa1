// The level filters of the compressor dialog, applied to the colour bytes
// through one table (alpha is left alone): contrast (/{), brightness (/[),
// gamma (/]) and the black clamp (/}), in that order.
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

struct LevelSettings {
    uint32_t contrast = 0;    // 0..127: distances from mid-grey grow by 128 / (128 - contrast)
    double brightness = 100;  // percent of each level
    double gamma = 1.0;       // above 1 lightens the middle tones, below 1 darkens them
    uint32_t black = 0;       // levels up to this one become 0
};

bool LevelsAreIdentity(const LevelSettings &s);
bool SameLevels(const LevelSettings &a, const LevelSettings &b);

struct LevelTable {
    uint8_t level[256];
};

LevelTable MakeLevelTable(const LevelSettings &s);

// In place, on blue, green and red.
void ApplyLevels(const LevelTable &table, Picture *picture);
