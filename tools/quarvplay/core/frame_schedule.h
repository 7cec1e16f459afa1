// When each frame is shown: frame k at k / rate from the first frame. A
// frame whose successor's time has come is late: it is skipped when a later
// frame is decoded to take its place, unless /n asks for every frame, so late
// frames are never shown in a burst.
#pragma once

#include <cstdint>

struct FrameRate {
    uint32_t num = 0, den = 0;  // frames per second = num / den, both above 0
};

uint64_t FrameTimeMicroseconds(FrameRate rate, uint64_t frame);
// The frame whose time span holds t.
uint64_t FrameAt(FrameRate rate, uint64_t microseconds);

enum FrameDecision {
    FRAME_WAIT,  // its time has not come
    FRAME_SHOW,
    FRAME_SHOW_LATE,  // /n: shown although its successor's time has come
    FRAME_SKIP,
};

FrameDecision DecideFrame(FrameRate rate, uint64_t frame, uint64_t nowMicroseconds, bool noSkip);
