// The x86 forms' place in the table.
#pragma once

#include "dsp/dsp_kernels.h"

// Puts the forms of every level up to `level` (which the processor runs)
// over the plain ones in kernels; nothing on other processors.
void AddX86Kernels(DspLevel level, DspKernels *kernels);
