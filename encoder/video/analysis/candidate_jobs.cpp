/*
 * Spreads a candidate job over the analysis threads: each worker keeps taking items until TakeItem
 * gives a negative index, analysing each into one list of its own.
 */
#include "encoder/video/analysis/candidate_jobs.h"

#include "encoder/video/analysis/parallel_items.h"

namespace {

void CandidateWorker(ParallelItems *items) {
    const CandidateJob &job = *static_cast<const CandidateJob *>(items->context);
    // One scratch array per worker, reused by every item it takes.
    Candidate list[kCandidateCapacity];
    for (int32_t item = TakeItem(items); item >= 0; item = TakeItem(items)) {
        job.analyze(job, item, list);
    }
}

}  // namespace

void RunCandidateJob(CandidateJob job, int32_t itemCount) {
    ParallelItems items{itemCount, 0, CandidateWorker, &job};
    RunParallelItems(&items);
}
