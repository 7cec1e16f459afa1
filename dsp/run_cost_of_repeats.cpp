/*
 * The plain run cost: the shared template with the portable set-bit count.
 */
#include "dsp/run_cost_of_repeats.h"

#include "dsp/run_cost_with_bit_count.h"

namespace {

struct PlainBitCount {
    static int Of(uint64_t bits) { return SetBitCount(bits); }
};

}  // namespace

int32_t RunCostOfRepeatsPlain(uint64_t repeats, const RunPrices &prices) {
    return RunCostOfRepeatsWith<PlainBitCount>(repeats, prices);
}
