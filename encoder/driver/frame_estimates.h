// How many bytes frames are expected to take, before they are coded: the
// complexity of each queued frame, the audio still due, and the floor the
// block types alone cost. The window budget shares the bytes by them.
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

// Key frames weigh 1.5 times their raw estimate; other frames count only
// what changed against the frame before them in the queue.
uint32_t FrameEstimate(const EncoderInstance *e, uint32_t slot);

// The coded size the audio still due over framesLeft frames is expected to
// take, from each track's running compression ratio.
uint64_t AudioEstimate(const EncoderInstance *e, uint32_t framesLeft);

// Twice the bytes the block-type symbols alone are expected to cost.
uint32_t BlockTypeFloor(const EncoderInstance *e);

// The entropy of a plane's samples, and of the samples that differ from the
// reference by more than 2.
uint32_t PlaneBytesEstimate(const uint8_t *plane, uint32_t samples);
uint32_t ChangedBytesEstimate(const uint8_t *plane, const uint8_t *reference, uint32_t samples);
