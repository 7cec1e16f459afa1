#include "dsp/x86/kernel_forms.h"

bool KernelFormRuns(KernelForm form)
{
    switch (form) {
    case KERNEL_PLAIN:
        return true;
#if defined(QUARV_X86_KERNELS)
    case KERNEL_SSE2:
        return true;
    case KERNEL_SSE41:
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.1") != 0;
#endif
#if defined(QUARV_AVX2_KERNELS)
    case KERNEL_AVX2:
        // The run-time library also checks that the system saves the 256-bit
        // registers, not only that the processor has them.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#endif
    default:
        return false;
    }
}
