// The speed ladder: what the analysis leaves out to encode faster. Level 0
// leaves out nothing and gives the bytes of the encoder without levels;
// each higher level narrows the steps that cost most for what they add, as
// measured with callgrind on camera pans (the run family's thresholds, the
// motion search window, the transform families' quantisers, the residue
// events, the high-plane's families, and the picture families of blocks a
// close motion prediction already covers).
// Whatever a level leaves out, every option it offers is one the plane
// encoder codes exactly, so files of any level decode to the encoder's
// reconstruction.
#pragma once

#include <cstdint>

#include "format/video/block_types.h"

// What the high-plane analysis offers for each 16x16 area. (Offering no
// areas at all saves more but loses 0.9 dB on pan1280.)
enum AreaFamilies {
    AREAS_FILL_INTRA,  // fill (the half-resolution image's median), intra and raw
    AREAS_ALL,         // fill, pattern, runs, intra and raw
};

struct SpeedChoices {
    int motionRange;       // 1..kMotionRange: how far the motion search looks
    int runThresholdStep;  // 1..: the least rise of the threshold from one run member to the next
    int quantiserStep;     // 1..: the transform families try quantiser indices 0, step, 2 * step ...
    int residueMembers;    // 0..128: the most residue members, one per event from the first
    AreaFamilies areaFamilies;
    // Off key frames, a block whose motion prediction is within this SAD
    // tries no fill, pattern, run or intra family: the motion families cover it.
    // -1: every block tries them.
    int32_t motionEnoughSad;
};

constexpr int kSpeedLevels = 4;

// Nothing left out: what the encoder did before there were levels.
constexpr SpeedChoices kExactChoices{kMotionRange, 1, 1, 128, AREAS_ALL, -1};

// The choices of level, which is clamped to 0..kSpeedLevels - 1.
const SpeedChoices &SpeedChoicesOf(int level);
