// The vector forms of QuantiseRowPortable (see quantise.h), for
// QuantiseRowForm to choose from. Each runs only where its instruction set
// does; all rely on the row's entries being positive.
#pragma once

#include <cstdint>

#include "dsp/x86/kernel_forms.h"

#if defined(QUARV_X86_KERNELS)
void QuantiseRowSse2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
void QuantiseRowSse41(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
#endif
#if defined(QUARV_AVX2_KERNELS)
void QuantiseRowAvx2(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);
#endif
