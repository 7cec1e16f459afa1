// Writing the header, track table and frame index of an encoder's output,
// at creation and again at every checkpoint, flush and close.
#pragma once

#include "encoder/driver/encoder_instance.h"

constexpr uint32_t kRewriteTimeoutMs = 250;

// At creation: sizes and counts 0, the whole index zero.
void WriteProvisionalHeader(EncoderInstance *e);
// Patches size, frame count, largest frame, track table and index in place
// and returns to the write position. False when the stream stayed busy for
// kRewriteTimeoutMs (nothing was changed).
bool RewriteHeader(EncoderInstance *e);
