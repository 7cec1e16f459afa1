// The table through which the encoder and the decoder call every kernel that
// comes in instruction-set forms. It is filled with the plain C++ forms, the
// reference of all others, and then the forms of each instruction-set level
// the processor runs replace them (dsp/x86/x86_kernels.cpp). Every form
// computes exactly the plain form's results, so the level never changes a
// file's bytes.
//
// A call through the table costs a load and an indirect call; callers that
// run a kernel in a loop take the table once before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/byte_translation.h"
#include "dsp/coefficient_group_scan.h"
#include "dsp/dsp_level.h"
#include "dsp/motion_row_search.h"
#include "dsp/run_cost_of_repeats.h"
#include "dsp/run_pattern_choice.h"
#include "dsp/run_threshold_walk.h"

struct DspKernels {
    // Transform blocks (quantise_row.h, inverse_transform_8x8.h,
    // forward_transform_8x8.h, coefficient_group_scan.h).
    void (*quantiseRow)(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
    void (*inverseTransform)(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
    void (*transformRowsAndColumns)(int32_t block[64]);
    void (*gatherCoefficientGroups)(const int16_t coefficients[64], CoefficientGroups *groups);
    int (*coefficientBitsFromGroups)(const CoefficientGroups &groups);

    // Errors of 8x8 blocks (block_sad.h, reconstruction_sad.h, upscale_error.h).
    uint32_t (*sad8x8)(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB);
    uint32_t (*sad8x8Bounded)(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, uint32_t bound);
    uint32_t (*sad8x8Value)(const uint8_t *a, ptrdiff_t stride, uint8_t value);
    uint32_t (*reconstructionSad)(const uint8_t current[64], const uint8_t prediction[64],
                                  const uint8_t difference[64]);
    uint32_t (*upscaleError)(const uint8_t b8[64], const uint8_t a16[256]);

    // Motion search (row_sum_bound.h, motion_row_search.h).
    uint32_t (*rowSumBounds)(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride,
                             int groups, uint32_t limit, uint16_t *bounds);
    int (*searchMotionRow)(const MotionRow &row, uint32_t *bestSad);

    // Run blocks (run_pattern_choice.h, run_cost_of_repeats.h).
    int (*chooseRunPattern)(const uint8_t block[64], const RunPatternTables &tables);
    int32_t (*runCostOfRepeats)(uint64_t repeats, const RunPrices &prices);

    // The run threshold walk (run_threshold_walk.h): a whole step is the
    // kernel, as its row scans are too many for a call each.
    void (*startRunThresholdWalk)(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]);
    int (*stepRunThresholdWalk)(RunThresholdWalk *walk, int threshold);

    // The decoder's scaled areas (block_scale.h) and prefix tables
    // (byte_translation.h).
    void (*upscale8To16)(const uint8_t block[64], uint8_t *area, ptrdiff_t stride);
    void (*translateBytes)(const uint8_t table[16], const uint8_t indices[kTranslatedBytes],
                           uint8_t out[kTranslatedBytes]);
};

// The plain forms with those of every level up to `level` (at most
// HighestDspLevel(); a higher one is taken as it) over them: the checker
// builds one table per level to reach every form.
DspKernels DspKernelsFor(DspLevel level);

// The table of ChosenDspLevel(), made at the first call (thread-safe) and
// kept for the life of the process.
inline const DspKernels &Dsp() {
    static const DspKernels kernels = DspKernelsFor(ChosenDspLevel());
    return kernels;
}
