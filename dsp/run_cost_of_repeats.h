// What coding a run block's smoothed sequence costs, given only by where it
// repeats: bit k set when element k equals element k + 1 (k < 63, bit 63
// clear). The run coder cuts the sequence into runs of at most kLongestRun
// elements, each costing a length symbol and a flag bit (perRun), with one
// colour for a fill run and one per element of a literal run (perColor); a
// lone last element is one colour. The cut depends on nothing else.
#pragma once

#include <cstdint>

constexpr int kLongestRun = 16;

struct RunPrices {
    int32_t perRun;
    int32_t perColor;
};

int32_t RunCostOfRepeatsPlain(uint64_t repeats, const RunPrices &prices);
