// The vector forms of TransformRowsAndColumnsPortable (see
// forward_transform.h), for TransformRowsAndColumnsForm to choose from.
#pragma once

#include <cstdint>

#include "dsp/x86/kernel_forms.h"

#if defined(QUARV_AVX2_KERNELS)
void TransformRowsAndColumnsAvx2(int32_t block[64]);
#endif
