/*
 * Fills the kernel table with x86 forms, level by level. AddX86Kernels applies the SSE2 set, then
 * SSE4.1, then AVX2 when built, and each set overwrites entries the earlier ones wrote, so for
 * each kernel the highest level passed wins. The popcount run cost goes in only when the processor
 * reports the bit count instruction. Built without x86 kernels, AddX86Kernels leaves the table
 * unchanged.
 */
#include "dsp/x86/x86_kernels.h"

#include "dsp/x86/processor_flags.h"
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

namespace {

// Entries not named in any set, such as translateBytes below SSE4.1, keep the form the table
// already held.
void AddSse2Kernels(DspKernels *k) {
    k->quantiseRow = QuantiseRowSse2;
    k->inverseTransform = InverseTransformSse2;
    k->gatherCoefficientGroups = GatherCoefficientGroupsSse2;
    k->coefficientBitsFromGroups = CoefficientBitsFromGroupsSse2;
    k->sad8x8 = Sad8x8Sse2;
    k->sad8x8Bounded = Sad8x8BoundedSse2;
    k->sad8x8Value = Sad8x8ValueSse2;
    k->reconstructionSad = ReconstructionSadSse2;
    k->upscaleError = UpscaleErrorSse2;
    k->upscale8To16 = Upscale8To16Sse2;
    k->rowSumBounds = RowSumBoundsSse2;
    k->searchMotionRow = SearchMotionRowSse2;
    k->chooseRunPattern = ChooseRunPatternSse2;
    k->startRunThresholdWalk = StartRunThresholdWalkSse2;
    k->stepRunThresholdWalk = StepRunThresholdWalkSse2;
    // The count instruction came apart from the SSE levels.
    if (ProcessorCountsBits()) {
        k->runCostOfRepeats = RunCostOfRepeatsPopcnt;
    }
}

void AddSse41Kernels(DspKernels *k) {
    k->quantiseRow = QuantiseRowSse41;
    k->inverseTransform = InverseTransformSse41;
    k->searchMotionRow = SearchMotionRowSse41;
    k->translateBytes = TranslateBytesSse41;
}

#if defined(QUARV_AVX2_KERNELS)
void AddAvx2Kernels(DspKernels *k) {
    k->quantiseRow = QuantiseRowAvx2;
    k->inverseTransform = InverseTransformAvx2;
    k->transformRowsAndColumns = TransformRowsAndColumnsAvx2;
    k->gatherCoefficientGroups = GatherCoefficientGroupsAvx2;
    k->chooseRunPattern = ChooseRunPatternAvx2;
    k->searchMotionRow = SearchMotionRowAvx2;
}
#endif

}  // namespace

// The order of the calls matters. At DSP_AVX2, quantiseRow is written three times and the AVX2
// form remains, while reversing the calls would leave the SSE2 form.
void AddX86Kernels(DspLevel level, DspKernels *kernels) {
    if (level >= DSP_SSE2) {
        AddSse2Kernels(kernels);
    }
    if (level >= DSP_SSE41) {
        AddSse41Kernels(kernels);
    }
#if defined(QUARV_AVX2_KERNELS)
    if (level >= DSP_AVX2) {
        AddAvx2Kernels(kernels);
    }
#endif
}

#else

void AddX86Kernels(DspLevel, DspKernels *) {}

#endif
