// The frame driver: frames wait in a look-ahead queue; each compression
// gets its share of what the whole window can afford, and its record is
// written with the audio of every track in front of the coded planes.
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

// Called by QuarvMakePutVideo once the frame sits converted in slot
// [queuedCount]. Compresses the oldest frame when the queue is full, and
// every queued frame when the last promised one has arrived.
void QueueFrame(EncoderInstance *e, int32_t key, uint32_t target, uint32_t maximum);
// Compresses the oldest queued frame, or all of them when final.
void DriveFrames(EncoderInstance *e, bool final);

// Test hook: observer sees the instance (its reconstruction planes at
// recon[kind][reconIndex]) after every frame written.
void SetFrameObserver(EncoderInstance *e, void (*observer)(void *, const EncoderInstance *, uint32_t), void *context);
