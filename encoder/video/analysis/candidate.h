// One entry of a block's option list while the analysis builds it.
//
// Lists live in fixed arrays of kCandidateCapacity entries on the analysing
// thread's stack. An 8x8 block yields at most 421 entries (skip, fill,
// pattern, 256 run thresholds, 16 intra, 128 residue and 16 inter steps,
// motion, raw), so the array never overflows.
#pragma once

#include <cstdint>

constexpr int kCandidateCapacity = 1024;

struct Candidate {
    int32_t cost;    // cost units (1/256 bit), block-type symbol not included
    int32_t error;   // SAD of what the option reconstructs against the source
    uint16_t param;  // meaning depends on type (the chosenParam of the record)
    uint8_t type;    // BLOCK_* value
};
