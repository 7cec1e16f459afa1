// The BLOCK_RUN family: the block read along its best run pattern and
// smoothed at every threshold where the smoothing changes.
#pragma once

#include <cstdint>

#include "dsp/run_cost_of_repeats.h"
#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/analysis/run_pattern_choice.h"
#include "encoder/video/bitstream/plane_cost_model.h"

// What coding a smoothed sequence as a run block costs, in cost units, cut
// into runs as the run coder cuts it: per run its length symbol and flag
// bit, one colour for a fill run and one per element of a literal run; a
// lone last element is one colour. The 4-bit pattern index is not included.
int32_t RunCost(const uint8_t smoothed[64], const PlaneCostModel &model);

// The prices of dsp/run_cost_of_repeats.h in the model's cost units.
RunPrices RunPricesOf(const PlaneCostModel &model);

// RunCost of a sequence given only by where it repeats: bit k set when
// element k equals element k + 1 (k < 63, bit 63 clear).
int32_t RunCostOfRepeats(uint64_t repeats, const PlaneCostModel &model);

// One candidate per threshold t = 0, then each next threshold the smoothing
// reports (or t + thresholdStep when that is higher), below 256: param = pattern << 8 | t, cost = the run code's cost +
// 4 bits of pattern index; the error is measured on the smoothed block put
// back in raster order. The family is reduced to its staircase before it is
// appended. Returns the number appended (1..256).
int AppendRunCandidates(const uint8_t block[64], const PlaneCostModel &model, const ErrorMeasure &measure,
                        Candidate *list, int thresholdStep = 1);
