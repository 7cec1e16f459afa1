#include "encoder/video/analysis/run_candidates.h"

#include "encoder/video/analysis/block_record.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/run_segmentation.h"
#include "encoder/video/bitstream/run_formation.h"
#include "encoder/video/bitstream/run_patterns.h"

namespace {

// The 4-bit pattern index of a run block in cost units.
constexpr int32_t kPatternIndexCost = 4 * 256;

int Abs(int v)
{
    return v < 0 ? -v : v;
}

// Total variation along pattern p, plus one per change and one.
int PatternScore(const uint8_t block[64], int p)
{
    const uint8_t *pattern = kRunPatterns[p];
    int score = 1;
    for (int k = 1; k < 64; ++k) {
        const int step = block[pattern[k]] - block[pattern[k - 1]];
        score += Abs(step) + (step != 0 ? 1 : 0);
    }
    return score;
}

}  // namespace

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

int ChooseRunPattern(const uint8_t block[64])
{
    int best = 0;
    int bestScore = PatternScore(block, 0);
    for (int p = 1; p < kRunPatternCount; ++p) {
        const int score = PatternScore(block, p);
        if (score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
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
    RunMedianCache cache;
    ClearRunMedianCache(&cache);
    RunPieces pieces;
    ClearRunPieces(&pieces);
    uint8_t smoothed[64];
    int n = 0;
    // Each next threshold is a spread that broke a piece, so it is above the
    // current one: at most 256 members.
    for (int threshold = 0; threshold < kNoNextThreshold;) {
        const int next = ResegmentRunSequence(sequence, threshold, smoothed, &cache, &pieces);
        uint8_t reconstruction[64];
        for (int k = 0; k < 64; ++k) {
            reconstruction[pattern[k]] = smoothed[k];
        }
        list[n++] = Candidate{RunCost(smoothed, model) + kPatternIndexCost, MeasureError(measure, reconstruction),
                              static_cast<uint16_t>(p << 8 | threshold), BLOCK_RUN};
        threshold = next;
    }
    return SelectStaircase(list, n);
}
