#include "encoder/video/analysis/block_candidates.h"

#include <algorithm>

#include "dsp/byte_sort.h"
#include "dsp/dsp_kernels.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/analysis/pattern_colors.h"
#include "encoder/video/analysis/residue_candidates.h"
#include "encoder/video/analysis/run_candidates.h"
#include "encoder/video/analysis/transform_candidates.h"
#include "encoder/video/bitstream/block_record.h"

namespace {

int32_t Sad(const uint8_t a[64], const uint8_t b[64]) { return static_cast<int32_t>(Dsp().sad8x8(a, 8, b, 8)); }

// Where the residue family lies in a block's list.
struct ResiduePlace {
    int at;
    int count;
};

// The families that need the previous frame: residue, inter, plain motion.
int AppendMotionFamilies(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64],
                         const PlaneCostModel &model, const SpeedChoices &choices, Candidate *list,
                         ResiduePlace *residue) {
    int n = 0;
    if (choices.residueMembers > 0) {
        n = AppendResidueCandidates(cur, resid, pred, model.motionCost, list, choices.residueMembers);
        residue->count = n;
    }
    n += AppendInterCandidates(cur, resid, pred, model.dcInterCost, model.motionCost, list + n, choices.quantiserStep);
    list[n++] = Candidate{model.motionCost, Sad(cur, pred), 0, BLOCK_MOTION};
    return n;
}

// The families that read only the block itself besides the fill: pattern,
// runs, intra.
int AppendPictureFamilies(const uint8_t cur[64], const uint8_t sorted[64], const PlaneCostModel &model,
                          const SpeedChoices &choices, Candidate *list) {
    const ErrorMeasure measure = BlockErrorMeasure(cur);
    int n = AppendPatternCandidate(cur, sorted, model, measure, list);
    n += AppendRunCandidates(cur, model, measure, list + n, choices.runThresholdStep);
    n += AppendIntraCandidates(cur, model.dcIntraCost, measure, list + n, choices.quantiserStep);
    return n;
}

// The full list, in the order that decides ties, before the hull.
int AppendCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], const uint8_t same[64],
                     bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices, Candidate *list,
                     ResiduePlace *residue) {
    int n = 0;
    if (!keyFrame) {
        const int32_t skipError = Sad(cur, same);
        list[n++] = Candidate{0, skipError, 0, BLOCK_SKIP};
        if (skipError == 0) {
            return n;
        }
    }
    if (keyFrame || Sad(cur, pred) > choices.motionEnoughSad) {
        uint8_t sorted[64];
        SortBytes(cur, 64, sorted);
        const int fill = (sorted[31] + sorted[32]) / 2;
        const int32_t fillError = static_cast<int32_t>(Dsp().sad8x8Value(cur, 8, static_cast<uint8_t>(fill)));
        list[n++] = Candidate{model.colorCost, fillError, static_cast<uint16_t>(fill), BLOCK_FILL};
        if (fillError == 0) {
            return n;
        }
        n += AppendPictureFamilies(cur, sorted, model, choices, list + n);
    }
    if (!keyFrame) {
        residue->at = n;
        n += AppendMotionFamilies(cur, resid, pred, model, choices, list + n, residue);
    }
    // Raw is exact, so every list ends with an option of error 0.
    list[n++] = Candidate{64 * model.colorCost, 0, 0, BLOCK_RAW};
    return n;
}

}  // namespace

int BuildCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], const uint8_t same[64],
                    bool keyFrame, const PlaneCostModel &model, Candidate *list, const SpeedChoices &choices) {
    ResiduePlace residue{0, 0};
    const int n = AppendCandidates(cur, resid, pred, same, keyFrame, model, choices, list, &residue);
    if (residue.count < 3) {
        return SelectHull(list, n);
    }
    // The residue family, the largest, goes in as its lower chain: the
    // members above it cannot be on the hull, which is found from a much
    // shorter list. Each event follows at least one more bit, so the
    // members' costs rise as the chain needs.
    Candidate chained[kCandidateCapacity];
    std::copy(list, list + residue.at, chained);
    const int kept = CopyLowerChain(list + residue.at, residue.count, chained + residue.at);
    const Candidate *after = list + residue.at + residue.count;
    const Candidate *end = list + n;
    std::copy(after, end, chained + residue.at + kept);
    const int m = SelectHullUnlessTwins(chained, n - residue.count + kept);
    if (m < 0) {
        // Which of two twins on the hull is kept depends on the places of
        // all entries, the ones left out too.
        return SelectHull(list, n);
    }
    std::copy(chained, chained + m, list);
    return m;
}

int BuildCandidatesInFull(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64],
                          const uint8_t same[64], bool keyFrame, const PlaneCostModel &model, Candidate *list,
                          const SpeedChoices &choices) {
    ResiduePlace residue{0, 0};
    return SelectHull(list, AppendCandidates(cur, resid, pred, same, keyFrame, model, choices, list, &residue));
}
