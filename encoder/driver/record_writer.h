// Writing one frame record: the audio packets of every track, then alpha and
// luma behind their length words, then Cr and Cb (format/container/frame_record.h).
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

// Writes frame's record from the instance's output planes (sizes by plane
// kind) at the stream's position start. Returns the bytes charged to the
// frame: the first frame carries the audio lead, which is not charged to it.
uint64_t WriteFrameRecord(EncoderInstance *e, uint32_t frame, uint64_t start, const uint32_t sizes[4]);
