#include "encoder/video/analysis/speed_choices.h"

namespace {

// Rows in the order the callgrind profile ranks the steps: the run family's
// threshold walk first, then the motion search, the transform families, the
// hull over long residue lists, and the high-plane last, since scaled areas
// are what keeps the rate down on smooth pictures.
constexpr SpeedChoices kLevels[kSpeedLevels] = {
    kExactChoices,
    {8, 4, 1, 64, true},
    {6, 8, 2, 32, true},
    {4, 16, 2, 32, false},
};

}  // namespace

const SpeedChoices &SpeedChoicesOf(int level) {
    if (level < 0) level = 0;
    if (level >= kSpeedLevels) level = kSpeedLevels - 1;
    return kLevels[level];
}
