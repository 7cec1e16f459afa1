// Frame rate adjustment (/a): the input's frames at its rate become frames
// at another rate over the same time, by repeating or leaving out frames
// evenly. The sound is not touched: it plays as long as before.
#pragma once

#include <cstdint>

struct Retiming {
    uint32_t inputNum, inputDen;    // the input's rate (or /f's)
    uint32_t outputNum, outputDen;  // the rate asked with /a
};

// The frame count at the output rate that lasts as long as count input
// frames (rounded to the nearest, at least 1 when count is).
uint32_t RetimedCount(const Retiming &r, uint32_t count);

// The input frame (from 0 within the range) shown at output frame k: the
// one on screen when output frame k starts.
uint32_t RetimedSourceFrame(const Retiming &r, uint32_t k, uint32_t count);
