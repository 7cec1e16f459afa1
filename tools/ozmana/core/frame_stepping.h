// Where the analyser's buttons and keys take it: the first, previous, next
// or last frame, or ten back or on, never beyond the file's frames.
#pragma once

#include <cstdint>

enum FrameStep { STEP_FIRST, STEP_PREVIOUS, STEP_NEXT, STEP_LAST, STEP_BACK_TEN, STEP_ON_TEN };

// frameCount at least 1; current below it.
uint32_t SteppedFrame(uint32_t current, uint32_t frameCount, FrameStep step);
