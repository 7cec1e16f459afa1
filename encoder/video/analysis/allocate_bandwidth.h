// Spends a byte budget over a set of block records so that their summed
// error drops as far as possible: every record starts at its cheapest
// option, then the promotion with the largest error decrease per cost unit
// is taken, one option at a time, until the budget is spent.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"

// Afterwards every record's chosen fields describe its final option.
void AllocateBandwidth(BlockRecord *records, uint32_t count, uint32_t budgetBytes);
