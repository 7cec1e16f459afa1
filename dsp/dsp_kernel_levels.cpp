/*
 * Reports, for each member of the kernel table, the lowest instruction-set level whose table
 * already holds the form the chosen level's table holds. A constant list pairs each member's name
 * with a comparer of that member's pointer in two tables. FindDspKernelLevels builds the tables up
 * to the chosen level and walks each member upward until the pointers match.
 */
#include "dsp/dsp_kernel_levels.h"

namespace {

struct KernelMember {
    const char *name;
    bool (*sameForm)(const DspKernels &a, const DspKernels &b);
};

// One instantiation per member pointer gives a single comparer type for members of any signature.
template <auto member>
bool SameForm(const DspKernels &a, const DspKernels &b) {
    return a.*member == b.*member;
}

constexpr KernelMember kMembers[] = {
    {"quantiseRow", SameForm<&DspKernels::quantiseRow>},
    {"inverseTransform", SameForm<&DspKernels::inverseTransform>},
    {"transformRowsAndColumns", SameForm<&DspKernels::transformRowsAndColumns>},
    {"gatherCoefficientGroups", SameForm<&DspKernels::gatherCoefficientGroups>},
    {"coefficientBitsFromGroups", SameForm<&DspKernels::coefficientBitsFromGroups>},
    {"sad8x8", SameForm<&DspKernels::sad8x8>},
    {"sad8x8Bounded", SameForm<&DspKernels::sad8x8Bounded>},
    {"sad8x8Value", SameForm<&DspKernels::sad8x8Value>},
    {"reconstructionSad", SameForm<&DspKernels::reconstructionSad>},
    {"upscaleError", SameForm<&DspKernels::upscaleError>},
    {"rowSumBounds", SameForm<&DspKernels::rowSumBounds>},
    {"searchMotionRow", SameForm<&DspKernels::searchMotionRow>},
    {"chooseRunPattern", SameForm<&DspKernels::chooseRunPattern>},
    {"runCostOfRepeats", SameForm<&DspKernels::runCostOfRepeats>},
    {"startRunThresholdWalk", SameForm<&DspKernels::startRunThresholdWalk>},
    {"stepRunThresholdWalk", SameForm<&DspKernels::stepRunThresholdWalk>},
    {"upscale8To16", SameForm<&DspKernels::upscale8To16>},
    {"translateBytes", SameForm<&DspKernels::translateBytes>},
};

// Both assertions must hold for every member to be named; adding a member means adding its entry
// and raising kDspKernelCount together.
static_assert(sizeof kMembers / sizeof kMembers[0] == kDspKernelCount, "one entry per member");
// A member added to the table without an entry here would go unreported.
static_assert(sizeof(DspKernels) == kDspKernelCount * sizeof(void (*)()), "every member of DspKernels is listed");

}  // namespace

void FindDspKernelLevels(DspLevel chosen, DspKernelLevel levels[kDspKernelCount]) {
    DspKernels tables[kDspLevelCount];
    // Only the levels up to chosen are built; the higher entries stay unset and are never read.
    for (int level = DSP_PLAIN; level <= chosen; ++level) tables[level] = DspKernelsFor(static_cast<DspLevel>(level));
    for (int i = 0; i < kDspKernelCount; ++i) {
        int level = DSP_PLAIN;
        while (level < chosen && !kMembers[i].sameForm(tables[level], tables[chosen])) ++level;
        levels[i] = DspKernelLevel{kMembers[i].name, static_cast<DspLevel>(level)};
    }
}
