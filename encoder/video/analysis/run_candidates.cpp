#include "encoder/video/analysis/run_candidates.h"

#include "dsp/bit_scan64.h"
#include "encoder/video/analysis/block_record.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/run_threshold_walk.h"
#include "dsp/x86/kernel_forms.h"
#include "encoder/video/bitstream/run_formation.h"
#include "encoder/video/bitstream/run_patterns.h"
#include "dsp/block_sad.h"

int32_t RunCost(const uint8_t smoothed[64], const PlaneCostModel &model)
{
    int32_t cost = 0;
    int i = 0;
    while (i < 63) {
        const RunShape run = NextRun(smoothed, i);
        cost += (run.fill ? 1 : run.length) * model.colorCost + model.runCost + 256;
        i += run.length;
    }
    if (i == 63) {
        cost += model.colorCost;
    }
    return cost;
}

namespace {

// The 4-bit pattern index of a run block in cost units.
constexpr int32_t kPatternIndexCost = 4 * 256;

// Bit k set where bits k .. k + 15 are all set.
uint64_t SixteenSetFrom(uint64_t bits)
{
    bits &= bits >> 1;
    bits &= bits >> 2;
    bits &= bits >> 4;
    return bits & bits >> 8;
}

// The cut run by run, for sequences with a fill or literal stretch too long
// for one run.
int32_t RunCostOfLongRepeats(uint64_t repeats, const PlaneCostModel &model)
{
    int runs = 0;
    int colors = 0;
    int i = 0;
    while (i < 63) {
        const uint64_t rest = repeats >> i;
        const bool fill = (rest & 1) != 0;
        // A fill takes element i and every following one that repeats (bit
        // 63 is clear, so the complement is not 0); a literal runs up to the
        // next element that starts a fill, or to the end (the bit put at the
        // end's place).
        const uint64_t stop = fill ? ~rest : (rest >> 1 | uint64_t{1} << (63 - i));
        int length = 1 + LowestSetBit(stop);
        length = length < kMaxRunLength ? length : kMaxRunLength;
        colors += fill ? 1 : length;
        ++runs;
        i += length;
    }
    if (i == 63) {
        ++colors;
    }
    return runs * (model.runCost + 256) + colors * model.colorCost;
}

// The price off the repeat bits with the bit count as a parameter, so that
// a form built for the processor's count instruction can inline it.
template <typename BitCount>
inline int32_t RunCostOfRepeatsWith(uint64_t repeats, const PlaneCostModel &model)
{
    // Elements that fill runs take: each repeating one and the one after it.
    const uint64_t filled = repeats | repeats << 1;
    const uint64_t literal = ~filled;
    const uint64_t longLiteral = SixteenSetFrom(literal);
    if (SixteenSetFrom(repeats) != 0 || (longLiteral & longLiteral >> 1) != 0) {
        return RunCostOfLongRepeats(repeats, model);
    }
    // No fill passes 16 elements and no literal stretch 16, so each is one
    // run: a fill run per stretch of repeats, a literal run per stretch of
    // other elements, except a last element alone after a fill, which is a
    // lone colour. Every element is a colour but the repeating ones.
    const uint64_t runStarts = (repeats & ~(repeats << 1)) | (literal & ~(literal << 1));
    const int lone = (literal >> 62) == 2 ? 1 : 0;
    const int runs = BitCount::Of(runStarts) - lone;
    const int colors = 64 - BitCount::Of(repeats);
    return runs * (model.runCost + 256) + colors * model.colorCost;
}

struct PlainBitCount {
    static int Of(uint64_t bits) { return SetBitCount(bits); }
};

#if defined(QUARV_X86_KERNELS)

struct InstructionBitCount {
    static int Of(uint64_t bits) { return __builtin_popcountll(bits); }
};

__attribute__((target("popcnt"))) int32_t RunCostOfRepeatsPopcnt(uint64_t repeats, const PlaneCostModel &model)
{
    return RunCostOfRepeatsWith<InstructionBitCount>(repeats, model);
}

#endif

RunCostOfRepeatsForm FastestRunCostOfRepeats()
{
#if defined(QUARV_X86_KERNELS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt")) {
        return RunCostOfRepeatsPopcnt;
    }
#endif
    return RunCostOfRepeatsPlain;
}

}  // namespace

int32_t RunCostOfRepeatsPlain(uint64_t repeats, const PlaneCostModel &model)
{
    return RunCostOfRepeatsWith<PlainBitCount>(repeats, model);
}

RunCostOfRepeatsForm ChosenRunCostOfRepeats()
{
    static const RunCostOfRepeatsForm chosen = FastestRunCostOfRepeats();
    return chosen;
}

int32_t RunCostOfRepeats(uint64_t repeats, const PlaneCostModel &model)
{
    return ChosenRunCostOfRepeats()(repeats, model);
}

int AppendRunCandidates(const uint8_t block[64], const PlaneCostModel &model, const ErrorMeasure &measure,
                        Candidate *list)
{
    const int p = ChooseRunPattern(block);
    const uint8_t *pattern = kRunPatterns[p];
    uint8_t sequence[64];
    for (int k = 0; k < 64; ++k) {
        sequence[k] = block[pattern[k]];
    }
    // A SAD is measured in the pattern's order against the source read the
    // same way, so the smoothed values need not go back to raster order.
    const uint8_t *sadSource = SadSourceOf(measure);
    uint8_t sadReference[64];
    if (sadSource != nullptr) {
        for (int k = 0; k < 64; ++k) {
            sadReference[k] = sadSource[pattern[k]];
        }
    }
    const RunCostOfRepeatsForm price = ChosenRunCostOfRepeats();
    RunThresholdWalk walk;
    StartRunThresholdWalk(&walk, sequence);
    uint8_t reconstruction[64];
    int n = 0;
    // Each next threshold is a spread that broke a piece, so it is above the
    // current one: at most 256 members.
    for (int threshold = 0; threshold < kNoNextThreshold;) {
        const int next = StepRunThresholdWalk(&walk, threshold);
        int32_t error;
        if (sadSource != nullptr) {
            error = static_cast<int32_t>(Sad8x8(walk.smoothed, 8, sadReference, 8));
        } else {
            for (int c = 0; c < walk.changedCount; ++c) {
                const int start = walk.changedStart[c];
                const int end = start + walk.length[start];
                for (int k = start; k < end; ++k) {
                    reconstruction[pattern[k]] = walk.median[start];
                }
            }
            error = MeasureError(measure, reconstruction);
        }
        list[n++] = Candidate{price(walk.repeats, model) + kPatternIndexCost, error,
                              static_cast<uint16_t>(p << 8 | threshold), BLOCK_RUN};
        threshold = next;
    }
    return SelectStaircase(list, n);
}
