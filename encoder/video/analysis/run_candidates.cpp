#include "encoder/video/analysis/run_candidates.h"

#include "dsp/dsp_kernels.h"
#include "dsp/run_threshold_walk.h"

#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/run_segmentation.h"
#include "format/video/run_formation.h"
#include "format/video/run_patterns.h"

int32_t RunCost(const uint8_t smoothed[64], const PlaneCostModel &model) {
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

static_assert(kLongestRun == kMaxRunLength, "the run cost cuts runs as the run coder does");
static_assert(kRunWalkLength == kRunSequenceLength && kRunWalkLongestPiece == kMaxRunLength &&
                  kRunWalkNoNextThreshold == kNoNextThreshold,
              "the walk smooths as SegmentRunSequence does");

namespace {

// The 4-bit pattern index of a run block in cost units.
constexpr int32_t kPatternIndexCost = 4 * 256;

}  // namespace

RunPrices RunPricesOf(const PlaneCostModel &model) { return RunPrices{model.runCost + 256, model.colorCost}; }

int32_t RunCostOfRepeats(uint64_t repeats, const PlaneCostModel &model) {
    return Dsp().runCostOfRepeats(repeats, RunPricesOf(model));
}

int AppendRunCandidates(const uint8_t block[64], const PlaneCostModel &model, const ErrorMeasure &measure,
                        Candidate *list, int thresholdStep) {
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
    const DspKernels &dsp = Dsp();
    const auto price = dsp.runCostOfRepeats;
    const RunPrices prices = RunPricesOf(model);
    RunThresholdWalk walk;
    dsp.startRunThresholdWalk(&walk, sequence);
    uint8_t reconstruction[64];
    int n = 0;
    // Each next threshold is a spread that broke a piece, so it is above the
    // current one: at most 256 members.
    for (int threshold = 0; threshold < kNoNextThreshold;) {
        const int next = dsp.stepRunThresholdWalk(&walk, threshold);
        int32_t error;
        if (sadSource != nullptr) {
            error = static_cast<int32_t>(dsp.sad8x8(walk.smoothed, 8, sadReference, 8));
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
        list[n++] = Candidate{price(walk.repeats, prices) + kPatternIndexCost, error,
                              static_cast<uint16_t>(p << 8 | threshold), BLOCK_RUN};
        // The walk takes any rising threshold, so a step past the next
        // change only leaves out members, never smooths differently.
        threshold = next > threshold + thresholdStep ? next : threshold + thresholdStep;
    }
    return SelectStaircase(list, n);
}
