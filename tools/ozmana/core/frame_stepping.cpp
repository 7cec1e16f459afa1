/*
 * Clamps every step to the frames 0 to frameCount - 1, so Back stops at frame 0 and On stops at
 * the last frame.
 */
#include "tools/ozmana/core/frame_stepping.h"

namespace {
uint32_t Back(uint32_t current, uint32_t by) { return current > by ? current - by : 0; }
uint32_t On(uint32_t current, uint32_t frameCount, uint32_t by) {
    // The remaining room, frameCount - 1 - current, is compared with by, so current + by cannot
    // overflow. With 120 frames, current 115 and by 10, the room is 4, which gives 119.
    return frameCount - 1 - current > by ? current + by : frameCount - 1;
}
}  // namespace

uint32_t SteppedFrame(uint32_t current, uint32_t frameCount, FrameStep step) {
    switch (step) {
    case STEP_FIRST: return 0;
    case STEP_PREVIOUS: return Back(current, 1);
    case STEP_NEXT: return On(current, frameCount, 1);
    case STEP_LAST: return frameCount - 1;
    case STEP_BACK_TEN: return Back(current, 10);
    case STEP_ON_TEN: return On(current, frameCount, 10);
    }
    // A step value outside the enum keeps the current frame.
    return current;
}
