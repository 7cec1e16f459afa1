#include "dsp/dsp_level.h"
#include "dsp/x86/processor_flags.h"
#include "dsp/x86/target_forms.h"

#if defined(QUARV_X86_KERNELS)

DspLevel HighestDspLevel() {
    __builtin_cpu_init();
#if defined(QUARV_AVX2_KERNELS)
    // The run-time library also checks that the system saves the 256-bit
    // registers, not only that the processor has them.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("sse4.1")) {
        return DSP_AVX2;
    }
#endif
    return __builtin_cpu_supports("sse4.1") ? DSP_SSE41 : DSP_SSE2;
}

bool ProcessorCountsBits() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
}

#else

DspLevel HighestDspLevel() { return DSP_PLAIN; }

bool ProcessorCountsBits() { return false; }

#endif
