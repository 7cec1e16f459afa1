// The picture filters of the compressor dialog together, as the switches set
// them and the hint file's ranges change them: levels, then smoothing, then
// de-noising.
#pragma once

#include <cstdint>

#include "tools/common/picture_levels.h"

struct PictureFilters {
    LevelSettings levels;
    uint32_t smoothing = 0;  // /: percent
    uint32_t denoise = 0;    // /~ threshold in levels
};

inline bool FiltersAreIdentity(const PictureFilters &f) {
    return LevelsAreIdentity(f.levels) && f.smoothing == 0 && f.denoise == 0;
}
