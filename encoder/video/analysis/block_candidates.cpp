#include "encoder/video/analysis/block_candidates.h"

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

// The families that need the previous frame: residue, inter, plain motion.
int AppendMotionFamilies(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64],
                         const PlaneCostModel &model, const SpeedChoices &choices, Candidate *list) {
    int n = 0;
    if (choices.residueMembers > 0) {
        n = AppendResidueCandidates(cur, resid, pred, model.motionCost, list, choices.residueMembers);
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

}  // namespace

int BuildCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], const uint8_t same[64],
                    bool keyFrame, const PlaneCostModel &model, Candidate *list, const SpeedChoices &choices) {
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
            return SelectHull(list, n);
        }
        n += AppendPictureFamilies(cur, sorted, model, choices, list + n);
    }
    if (!keyFrame) {
        n += AppendMotionFamilies(cur, resid, pred, model, choices, list + n);
    }
    // Raw is exact, so every list ends with an option of error 0.
    list[n++] = Candidate{64 * model.colorCost, 0, 0, BLOCK_RAW};
    return SelectHull(list, n);
}
