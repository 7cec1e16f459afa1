// Moving option lists between the Candidate working lists of the analysis
// and the option arrays of a BlockRecord.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/bitstream/block_record.h"

// Stores list[0..n) (n <= kMaxBlockOptions) as the record's options, each
// cost raised by typeCost: the block-type symbols the list prices leave out.
void StoreOptions(const Candidate *list, int n, int32_t typeCost, BlockRecord *record);

// The record's options as candidates, costs as stored; returns optionCount.
// list: room for kMaxBlockOptions entries.
int LoadOptions(const BlockRecord &record, Candidate *list);
