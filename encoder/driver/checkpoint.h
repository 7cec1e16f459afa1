// Checkpoints: while a file grows, its header, track table and index are
// rewritten and the stream flushed now and then, so that a process killed at
// any moment leaves a file that holds every frame up to the last checkpoint.
#pragma once

#include "encoder/driver/encoder_instance.h"

// After a frame: a checkpoint once the file has grown by 200000 bytes or a
// minute has passed since the last one.
void Checkpoint(EncoderInstance *e);
