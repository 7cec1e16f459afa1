// Which instruction-set level each member of the kernel table runs at, for
// reports of the machine as the toolkit sees it. The table holds only the
// forms, so the level of a form is found by building the table of each level
// up to the chosen one: a member's level is the lowest whose table already
// holds the chosen form (the forms of each level lie over those below it).
#pragma once

#include "dsp/dsp_kernels.h"

struct DspKernelLevel {
    const char *member;  // the table's member, "quantiseRow"
    DspLevel level;      // the level of the form the table holds for it
};

constexpr int kDspKernelCount = 18;

// One entry per member of the table of `chosen`, in the table's order.
void FindDspKernelLevels(DspLevel chosen, DspKernelLevel levels[kDspKernelCount]);
