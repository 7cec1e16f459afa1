// Motion search of 8x8 blocks against the previous frame's reconstruction.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"

struct MotionOffset {
    int x;
    int y;
};

// The offset within range (and keeping the displaced block inside the plane)
// whose reference block has the smallest SAD against the block of input at
// (x, y). Offsets are visited dy = 0..max, then min..-1, and for each dy
// dx = 0..max, then min..-1; the first smallest wins, so ties go to (0, 0)
// and then to small positive offsets. Planes are width x height samples with
// row stride width. range is at most kMotionRange (a larger one is taken as
// kMotionRange).
MotionOffset SearchBlockMotion(const uint8_t *input, const uint8_t *reference, int width, int height, int x, int y,
                               int range);

// The same search with the plain row search (dsp/motion_row_search.h),
// which measures only offsets whose row-sum bound is below the best SAD so
// far, whatever the processor: for comparing the forms.
MotionOffset SearchBlockMotionWithBounds(const uint8_t *input, const uint8_t *reference, int width, int height, int x,
                                         int y, int range);

// Writes motionX and motionY of every 8x8 record of the plane, spread over
// the analysis threads. width and height are multiples of 8.
void SearchMotion(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  int range);

// SearchMotion with the plain row search for every block, whatever the
// processor: for comparing the forms.
void SearchMotionWithBounds(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                            int range);
