/*
 * Builds the kernel table for a level. Every member is first set to its plain form, then
 * AddX86Kernels overwrites members with the forms of levels up to the requested one, capped at
 * HighestDspLevel().
 */
#include "dsp/dsp_kernels.h"

#include "dsp/block_sad.h"
#include "dsp/block_scale.h"
#include "dsp/forward_transform_8x8.h"
#include "dsp/inverse_transform_8x8.h"
#include "dsp/quantise_row.h"
#include "dsp/reconstruction_sad.h"
#include "dsp/row_sum_bound.h"
#include "dsp/run_threshold_walk.h"
#include "dsp/upscale_error.h"
#include "dsp/x86/x86_kernels.h"

namespace {

DspKernels PlainKernels() {
    // Value-initialised, so any member left out of the assignments below stays null.
    DspKernels k{};
    k.quantiseRow = QuantiseRowPlain;
    k.inverseTransform = InverseTransformPlain;
    k.transformRowsAndColumns = TransformRowsAndColumnsPlain;
    k.gatherCoefficientGroups = GatherCoefficientGroupsPlain;
    k.coefficientBitsFromGroups = CoefficientBitsFromGroupsPlain;
    k.sad8x8 = Sad8x8Plain;
    k.sad8x8Bounded = Sad8x8BoundedPlain;
    k.sad8x8Value = Sad8x8ValuePlain;
    k.reconstructionSad = ReconstructionSadPlain;
    k.upscaleError = UpscaleErrorPlain;
    k.rowSumBounds = RowSumBoundsPlain;
    k.searchMotionRow = SearchMotionRowPlain;
    k.chooseRunPattern = ChooseRunPatternPlain;
    k.runCostOfRepeats = RunCostOfRepeatsPlain;
    k.startRunThresholdWalk = StartRunThresholdWalkPlain;
    k.stepRunThresholdWalk = StepRunThresholdWalkPlain;
    k.upscale8To16 = Upscale8To16;
    k.translateBytes = TranslateBytesPlain;
    return k;
}

}  // namespace

DspKernels DspKernelsFor(DspLevel level) {
    const DspLevel highest = HighestDspLevel();
    DspKernels kernels = PlainKernels();
    // A request above HighestDspLevel() gets that level's table rather than forms beyond it.
    AddX86Kernels(level < highest ? level : highest, &kernels);
    return kernels;
}
