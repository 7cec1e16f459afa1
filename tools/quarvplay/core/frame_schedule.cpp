#include "tools/quarvplay/core/frame_schedule.h"

// Both are exact in 64 bits (no wider type: the 32-bit Windows builds have
// none) for frame numbers and times below 2^32 frames or seconds.
namespace {
constexpr uint64_t kMicros = 1000000;
}

uint64_t FrameTimeMicroseconds(FrameRate rate, uint64_t frame) {
    uint64_t seconds = frame * rate.den;  // times num
    uint64_t whole = seconds / rate.num, part = seconds % rate.num;
    // Rounded up, so that the frame for a time is never one whose time is
    // still to come.
    return whole * kMicros + (part * kMicros + rate.num - 1) / rate.num;
}

uint64_t FrameAt(FrameRate rate, uint64_t microseconds) {
    uint64_t seconds = microseconds / kMicros, micros = microseconds % kMicros;
    uint64_t scaled = seconds * rate.num;  // frames times den
    uint64_t whole = scaled / rate.den, part = scaled % rate.den;
    return whole + (part * kMicros + micros * rate.num) / (uint64_t{rate.den} * kMicros);
}

FrameDecision DecideFrame(FrameRate rate, uint64_t frame, uint64_t nowMicroseconds, bool noSkip) {
    uint64_t due = FrameAt(rate, nowMicroseconds);
    if (frame > due) return FRAME_WAIT;
    if (frame == due) return FRAME_SHOW;
    return noSkip ? FRAME_SHOW_LATE : FRAME_SKIP;
}
