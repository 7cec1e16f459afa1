// The run cost with the processor's bit count instruction inlined.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include "dsp/run_cost_with_bit_count.h"

namespace {

struct InstructionBitCount {
    static int Of(uint64_t bits) { return __builtin_popcountll(bits); }
};

}  // namespace

QUARV_TARGET_POPCNT int32_t RunCostOfRepeatsPopcnt(uint64_t repeats, const RunPrices &prices) {
    return RunCostOfRepeatsWith<InstructionBitCount>(repeats, prices);
}

#endif  // QUARV_X86_KERNELS
