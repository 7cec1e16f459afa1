#include "encoder/video/analysis/analyze_scaled_plane.h"

#include <cstring>

#include "dsp/dsp_kernels.h"

#include "dsp/block_scale.h"
#include "dsp/byte_sort.h"
#include "encoder/video/analysis/candidate_jobs.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/pattern_colors.h"
#include "encoder/video/analysis/record_options.h"
#include "encoder/video/analysis/run_candidates.h"
#include "encoder/video/analysis/transform_candidates.h"
#include "encoder/video/analysis/upscale_error.h"

namespace {

void CopyArea16(const uint8_t *plane, int stride, uint8_t area[256]) {
    for (int y = 0; y < 16; ++y) {
        memcpy(area + 16 * y, plane + y * stride, 16);
    }
}

int32_t FillError(const uint8_t area[256], int fill) {
    int32_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += area[i] > fill ? area[i] - fill : fill - area[i];
    }
    return sum;
}

// The fill colour comes from the full-resolution area, so a flat area is
// exact whatever its half-resolution image.
Candidate FillCandidate(const uint8_t area[256], const PlaneCostModel &model) {
    uint8_t sorted[256];
    SortBytes(area, 256, sorted);
    const int fill = (sorted[127] + sorted[128]) / 2;
    return Candidate{model.colorCost, FillError(area, fill), static_cast<uint16_t>(fill), BLOCK_FILL};
}

// The same from the half-resolution image, a quarter of the sorting: the
// median moves a little where the area is not flat, which only the fastest
// levels accept.
Candidate HalfFillCandidate(const uint8_t area[256], const uint8_t half[64], const PlaneCostModel &model) {
    uint8_t sorted[64];
    SortBytes(half, 64, sorted);
    const int fill = (sorted[31] + sorted[32]) / 2;
    return Candidate{model.colorCost, FillError(area, fill), static_cast<uint16_t>(fill), BLOCK_FILL};
}

// Pattern, runs, intra and raw of the half-resolution image, in that order
// after the fill: the order decides ties in the staircase.
int AppendHalfResolutionFamilies(const uint8_t area[256], const uint8_t half[64], const PlaneCostModel &model,
                                 const SpeedChoices &choices, Candidate *list) {
    const ErrorMeasure measure = AreaErrorMeasure(area);
    uint8_t sorted[64];
    SortBytes(half, 64, sorted);
    int n = 0;
    if (choices.areaFamilies == AREAS_ALL) {
        n += AppendPatternCandidate(half, sorted, model, measure, list);
        n += AppendRunCandidates(half, model, measure, list + n, choices.runThresholdStep);
    }
    n += AppendIntraCandidates(half, model.dcIntraCost, measure, list + n, choices.quantiserStep);
    list[n++] = Candidate{64 * model.colorCost, MeasureError(measure, half), 0, BLOCK_RAW};
    return n;
}

void AnalyzeArea(const CandidateJob &job, int32_t a, Candidate *list) {
    const int areasPerRow = job.width / 16;
    const int offset = (a / areasPerRow) * 16 * job.width + (a % areasPerRow) * 16;
    uint8_t area[256];
    uint8_t same[256];
    CopyArea16(job.input + offset, job.width, area);
    const uint8_t *reference = nullptr;
    if (!job.keyFrame) {
        CopyArea16(job.reference + offset, job.width, same);
        reference = same;
    }
    const PlaneCostModel &model = *job.model;
    const int n = BuildScaledCandidates(area, reference, model, list, *job.choices);
    StoreOptions(list, n, 2 * model.blockTypeCost + model.subBlockTypeCost, &job.records[a]);
}

}  // namespace

int BuildScaledCandidates(const uint8_t area[256], const uint8_t *reference, const PlaneCostModel &model,
                          Candidate *list, const SpeedChoices &choices) {
    uint8_t half[64];
    Downscale16To8(area, 16, half);
    // The reference already shows what the scaled block would: the four
    // 8x8 blocks skip it for less.
    if (reference && Dsp().upscaleError(half, reference) == 0) {
        return 0;
    }
    list[0] = choices.areaFamilies == AREAS_ALL ? FillCandidate(area, model) : HalfFillCandidate(area, half, model);
    int n = 1;
    if (list[0].error != 0) {
        n += AppendHalfResolutionFamilies(area, half, model, choices, list + 1);
        n = SelectStaircase(list, n);
    }
    return ThinCandidates(list, n, kMaxScaledOptions);
}

void AnalyzeScaledPlane(BlockRecord *areaRecords, const uint8_t *input, const uint8_t *reference, int width, int height,
                        bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices) {
    const CandidateJob job{areaRecords, input, reference, width, keyFrame, &model, &choices, AnalyzeArea};
    RunCandidateJob(job, (width / 16) * (height / 16));
}
