// Everything one EncodePlane call works on: the planes, the nine value
// streams with their statistics, the inline-bit lists and the slot plans.
// All variable-sized storage is in the caller's work area.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/inline_bits.h"
#include "encoder/video/bitstream/scratch_arena.h"
#include "encoder/video/bitstream/slot_plan.h"
#include "encoder/video/bitstream/stream_statistics.h"
#include "encoder/video/bitstream/value_stream.h"

struct PlaneCodingState {
    int width;  // also the row stride of every plane
    int height;
    int columns;  // 8x8 slots per block row
    int rows;     // block rows
    const uint8_t *source;
    const uint8_t *reference;
    uint8_t *reconstruction;
    ScratchArena arena;
    ValueStream streams[kStreamCount];
    StreamStatistics statistics;
    InlineBitsList inlineBits[kInlineListCount];
    SlotPlan *plans;  // one per slot, raster order
};
