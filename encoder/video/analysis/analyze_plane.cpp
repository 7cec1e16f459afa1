/*
 * Analyses a plane's 8x8 blocks. Outside key frames, motion search first fills each record's
 * offset. Then the candidate job handles each block: it builds candidate options from the block,
 * its co-located and motion-displaced reference samples and their residual, thins them, and stores
 * them in the record.
 */
#include "encoder/video/analysis/analyze_plane.h"

#include "dsp/block_copy.h"
#include "dsp/block_difference.h"
#include "encoder/video/analysis/block_candidates.h"
#include "encoder/video/analysis/candidate_jobs.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/motion_search.h"
#include "encoder/video/analysis/record_options.h"

namespace {

void AnalyzeBlock(const CandidateJob &job, int32_t b, Candidate *list) {
    BlockRecord *record = &job.records[b];
    const int blocksPerRow = job.width / 8;
    // With width 64 there are 8 blocks per row, so block 10 lies at x 16, y 8.
    const int x = (b % blocksPerRow) * 8;
    const int y = (b / blocksPerRow) * 8;
    uint8_t cur[64];
    uint8_t same[64];
    uint8_t pred[64];
    uint8_t resid[64];
    CopyBlock8(job.input + y * job.width + x, job.width, cur);
    if (!job.keyFrame) {
        CopyBlock8(job.reference + y * job.width + x, job.width, same);
        // The prediction sits at the record's motion offset from SearchMotion, and resid is the
        // difference between cur and pred.
        const uint8_t *displaced = job.reference + (y + record->motionY) * job.width + (x + record->motionX);
        CopyBlock8(displaced, job.width, pred);
        BlockDifference(cur, 8, pred, 8, resid, 8);
    }
    int n = BuildCandidates(cur, resid, pred, same, job.keyFrame, *job.model, list, *job.choices);
    // At most kMaxBlockOptions candidates are kept, the size StoreOptions writes into the record.
    n = ThinCandidates(list, n, kMaxBlockOptions);
    StoreOptions(list, n, job.model->blockTypeCost, record);
}

}  // namespace

void AnalyzeBlocks(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                   bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices) {
    const CandidateJob job{records, input, reference, width, keyFrame, &model, &choices, AnalyzeBlock};
    // One job item per block: a 64 x 32 plane gives 8 * 4 = 32 items.
    RunCandidateJob(job, (width / 8) * (height / 8));
}

void AnalyzePlane(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices) {
    if (!keyFrame) {
        // Runs before AnalyzeBlocks, which reads the offsets this writes.
        SearchMotion(records, input, reference, width, height, choices.motionRange);
    }
    AnalyzeBlocks(records, input, reference, width, height, keyFrame, model, choices);
}
