// The vector forms of InverseTransformPortable (see inverse_transform.h),
// for InverseTransformForm to choose from. Each runs only where its
// instruction set does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/x86/kernel_forms.h"

#if defined(QUARV_X86_KERNELS)
void InverseTransformSse2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
void InverseTransformSse41(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
#endif
#if defined(QUARV_AVX2_KERNELS)
void InverseTransformAvx2(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride);
#endif
