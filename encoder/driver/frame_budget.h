// The window budget: the frames in the queue share what the window can
// afford (their targets plus the bit bank), each by its estimate, less the
// audio still due, within the frame's target, maximum and the block-type
// floor.
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

struct Window {
    uint32_t est[kQueueSlots];
    uint64_t sumEst;
    uint64_t sumTargets;
    int64_t avail;
};

// The window over the frames queued now.
Window OpenWindow(const EncoderInstance *e);

// The budget of queued frame k.
uint32_t FrameBudget(EncoderInstance *e, const Window &w, uint32_t k);
