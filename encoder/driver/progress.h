// Progress and cancelling, one path for both: the frame about to be
// compressed and each stage of it go to the caller's progress callback, whose
// nonzero answer asks to stop after the current frame.
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

// frame: the frame's number, or -1 during a stage of it. An abort stored by
// the callback itself stays. Returns whether the work may go on: false once
// the caller has aborted.
bool ReportProgress(EncoderInstance *e, int32_t frame, const char *text);
