// The threaded step shared by the block analysis and the high-plane
// analysis: one candidate list per item (an 8x8 block or a 16x16 area),
// items handed out one at a time over the analysis threads, each thread
// building its lists in its own fixed array.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/speed_choices.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"

struct CandidateJob {
    BlockRecord *records;  // record i belongs to item i
    const uint8_t *input;
    const uint8_t *reference;  // not read on a key frame
    int width;                 // row stride of both planes
    bool keyFrame;
    const PlaneCostModel *model;
    const SpeedChoices *choices;
    // Analyses item and writes its record only; list has kCandidateCapacity
    // entries of scratch.
    void (*analyze)(const CandidateJob &job, int32_t item, Candidate *list);
};

// Returns when all itemCount items are done.
void RunCandidateJob(CandidateJob job, int32_t itemCount);
