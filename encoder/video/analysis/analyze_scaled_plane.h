// The high-plane: every whole 16x16 area of a plane seen at half resolution.
// Each area record lists the ways the area could be coded as one scaled
// block (fill, pattern, run, intra, raw of its 8x8 half-resolution image),
// with errors measured at full resolution so that they compete directly with
// the four 8x8 blocks the area covers. Spread over the analysis threads; the
// results do not depend on the number of threads.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/speed_choices.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"

// An area list leaves one of the record's 32 slots free for the four-block
// option that the resolution merge appends.
constexpr int kMaxScaledOptions = kMaxBlockOptions - 1;

// areaRecords: one per whole 16x16 area in raster order, (width / 16) *
//   (height / 16); a trailing 8-sample column or row belongs to no area.
// input, reference, width, height, keyFrame: as for AnalyzePlane (reference
//   is not read on a key frame).
// Writes optionCount (0..kMaxScaledOptions) and the option arrays of every
// area record, each cost including the two block-type symbols and the
// sub-type symbol of a scaled area. Off key frames, an area whose reference
// already equals its half-resolution image doubled gets no options.
// choices: the families as a speed level narrows them.
void AnalyzeScaledPlane(BlockRecord *areaRecords, const uint8_t *input, const uint8_t *reference, int width, int height,
                        bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices = kExactChoices);

// The scaled candidates of one area, before the record's type costs: area
// and reference are 16x16 (16 per row; reference null on a key frame).
// list: kCandidateCapacity entries. Returns the number of entries in
// increasing cost and decreasing error, at most kMaxScaledOptions.
int BuildScaledCandidates(const uint8_t area[256], const uint8_t *reference, const PlaneCostModel &model,
                          Candidate *list, const SpeedChoices &choices = kExactChoices);
