// Candidate analysis of a whole plane: the motion offset and the option list
// of every 8x8 block, spread over the analysis threads. The results do not
// depend on the number of threads.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/speed_choices.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"

// records: one per 8x8 block in raster order, (width / 8) * (height / 8).
// input: the frame's plane; reference: the previous frame's reconstruction
//   (not read on a key frame, and may then be null). Both are width x height
//   samples with row stride width; width and height are multiples of 8.
// Not on a key frame, motion search first; then the option lists. choices:
// the search window and the families as a speed level narrows them.
void AnalyzePlane(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices = kExactChoices);

// Writes optionCount and the option arrays of every record (at most
// kMaxBlockOptions, the block-type cost included in each cost). Off key
// frames it reads the records' motion offsets.
void AnalyzeBlocks(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                   bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices = kExactChoices);
