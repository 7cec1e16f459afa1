// The x86 forms of the kernels of dsp_kernels.h, each computing exactly what
// its plain form computes. SSE4.1, AVX2 and popcnt forms run only where the
// processor reports the set (x86_kernels.cpp puts them in the table).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/byte_translation.h"
#include "dsp/coefficient_group_scan.h"
#include "dsp/motion_row_search.h"
#include "dsp/run_cost_of_repeats.h"
#include "dsp/run_pattern_choice.h"
#include "dsp/run_threshold_walk.h"
#include "dsp/x86/target_forms.h"

#if defined(QUARV_X86_KERNELS)

void QuantiseRowSse2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
void InverseTransformSse2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
void GatherCoefficientGroupsSse2(const int16_t coefficients[64], CoefficientGroups *groups);
int CoefficientBitsFromGroupsSse2(const CoefficientGroups &groups);
uint32_t Sad8x8Sse2(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB);
uint32_t Sad8x8BoundedSse2(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, uint32_t bound);
uint32_t Sad8x8ValueSse2(const uint8_t *a, ptrdiff_t stride, uint8_t value);
uint32_t ReconstructionSadSse2(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64]);
uint32_t UpscaleErrorSse2(const uint8_t b8[64], const uint8_t a16[256]);
void Upscale8To16Sse2(const uint8_t block[64], uint8_t *area, ptrdiff_t stride);
uint32_t RowSumBoundsSse2(const uint16_t blockRowSums[8], const uint16_t *windowRowSums, ptrdiff_t stride, int groups,
                          uint32_t limit, uint16_t *bounds);
// The bounded search with the SSE2 bound and SADs, for processors without
// SSE4.1.
int SearchMotionRowSse2(const MotionRow &row, uint32_t *bestSad);
int ChooseRunPatternSse2(const uint8_t block[64], const RunPatternTables &tables);

int32_t RunCostOfRepeatsPopcnt(uint64_t repeats, const RunPrices &prices);

void StartRunThresholdWalkSse2(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]);
int StepRunThresholdWalkSse2(RunThresholdWalk *walk, int threshold);

void QuantiseRowSse41(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
void InverseTransformSse41(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
int SearchMotionRowSse41(const MotionRow &row, uint32_t *bestSad);
void TranslateBytesSse41(const uint8_t table[16], const uint8_t indices[kTranslatedBytes],
                         uint8_t out[kTranslatedBytes]);

// sads[i] = SAD of the block against the reference block at reference + i,
// 0 <= i < count (1..32); reads reference bytes only before referenceEnd,
// and at most 15 bytes past the last block of each row. Returns the
// smallest of the sads. The core of the SSE4.1 and AVX2 row searches.
uint32_t MotionSadRowSse41(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                           ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count, uint16_t *sads);

#endif  // QUARV_X86_KERNELS

#if defined(QUARV_AVX2_KERNELS)

void QuantiseRowAvx2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
void InverseTransformAvx2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
void TransformRowsAndColumnsAvx2(int32_t block[64]);
void GatherCoefficientGroupsAvx2(const int16_t coefficients[64], CoefficientGroups *groups);
int ChooseRunPatternAvx2(const uint8_t block[64], const RunPatternTables &tables);
int SearchMotionRowAvx2(const MotionRow &row, uint32_t *bestSad);
uint32_t MotionSadRowAvx2(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                          ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count, uint16_t *sads);

#endif  // QUARV_AVX2_KERNELS
